#pragma once

class QCoreApplication;

namespace kvo {

/// The program speaks Brazilian Portuguese whatever the workstation is set
/// to: Qt's own dialogs (file choice, print, the context menus) take Qt's
/// pt-BR translations, and dates and numbers the forms show follow the pt-BR
/// locale ("26/12/2026", "8,23"). Qt's translations are read from Qt's own
/// folder, else from "translations" beside the program. Returns false when
/// no translation of Qt was found (the locale is set all the same).
bool instalaIdiomaPortugues(QCoreApplication &app);

} // namespace kvo
