#pragma once

#include <QStringList>

namespace kvo {

class TFrmPrincipalQZ;

/// The program's start after the application object exists: the message
/// door, the wait window, the key-column rule of the command line, the main
/// data module, the sign-in, then the long-lived modules in their order
/// with the main window among them. Returns the main window, or nullptr when
/// the program must end (sign-in cancelled).
TFrmPrincipalQZ *iniciaPrograma(const QStringList &argumentos);

} // namespace kvo
