#include "support/PrintedPages.h"

#include "printing/ReportPainter.h"
#include "support/YearFileFixtures.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace bazarnova::test {

QString onlyText(const ReportPage &page, const QString &box)
{
    const QStringList texts = page.textsOf(box);
    return texts.size() == 1 ? texts.first() : QStringLiteral("<%1 boxes>").arg(texts.size());
}

bool writePdfToLookAt(const QList<ReportPage> &pages, const QString &name)
{
    const QString pdf = outputPath(name + QStringLiteral(".pdf"));
    if (!ReportPainter::writePdf(pages, pdf).ok() || QFile(pdf).size() <= 1000)
        return false;
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    return pdftoppm.isEmpty()
           || QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), pdf,
                                           outputPath(name)})
                  == 0;
}

} // namespace bazarnova::test
