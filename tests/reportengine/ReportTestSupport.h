#pragma once

#include "reports/engine/PageModel.h"
#include "reports/engine/Report.h"
#include "tests/support/TestDatabase.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kvo::test {

/// A report from layout XML written in a test; fails the test when the XML
/// does not read.
report::Report reportFromXml(const QByteArray &xml);

/// Texts of a laid-out page in drawing order.
QStringList pageTexts(const report::Page &page);
/// The first text item equal to `text`, or nullptr.
const report::PageItem *findText(const report::Page &page, const QString &text);
/// Number (from 1) of the first page holding the text; 0 when none does.
int pageWith(const std::vector<report::Page> &pages, const QString &text);

/// Text of a PDF through poppler's pdftotext (with -layout when asked),
/// pages `first` to `last` (0: all).
QString pdfText(const QString &path, bool layout = false, int first = 0, int last = 0);
/// One field of poppler's pdfinfo ("Pages", "Title", "Author", ...).
QString pdfInfo(const QString &path, const QString &field);
int pdfPageCount(const QString &path);

} // namespace kvo::test
