#pragma once

#include <functional>

class QWidget;

namespace kvo::test {

/// Runs `acao` on the next modal dialog once it is up (from the event loop
/// that dialog starts), so that a test can answer a form opened with exec().
void quandoModal(std::function<void(QWidget *)> acao);

} // namespace kvo::test
