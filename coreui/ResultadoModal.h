#pragma once

namespace kvo {

/// Modal results of the forms. QDialog::accept gives 1 (OK); reject gives 0,
/// which a backdrop turns into the cancel result.
enum ResultadoModal {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

} // namespace kvo
