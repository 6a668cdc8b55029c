#pragma once

#include "widgets/TFrmDateEdCal.h"

namespace kvo {

/// The calendar of the data-aware date edits: the same calendar, shown
/// without blocking the program; a picked day goes into the edit's text and
/// reaches the field when the edit is left or the record posted.
class TFrmDBDateEdCal : public TFrmDateEdCal
{
    Q_OBJECT
public:
    explicit TFrmDBDateEdCal(QWidget *parent = nullptr);
    ~TFrmDBDateEdCal() override;

    /// The shared calendar of the data-aware date edits, created on first use.
    static TFrmDBDateEdCal *instance();
    static TFrmDBDateEdCal *existing();

protected:
    void pick() override;
    bool modal() const override { return false; }
};

} // namespace kvo
