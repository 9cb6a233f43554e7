// One form with every shared entry widget, grabbed into a PNG for a person to look at
// (Persian text shaped and right to left, the calendar in Persian).
#include "support/YearFileFixtures.h"
#include "values/Dates.h"
#include "widgets/AmountEdit.h"
#include "widgets/ApplicationLook.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/NumericEdit.h"
#include "widgets/Screen.h"
#include "widgets/SelectOnlyComboBox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace bazarnova;

// Builds one right-to-left form of entry widgets filled with fixed sample values, beside a
// calendar, and saves a picture of it as a PNG. The checks cover only the focus colour, the saving
// of the file and which side the form is on; the rest is left to the eye.
class WidgetGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void gallery();
};

void WidgetGalleryTest::gallery()
{
    applyApplicationLook(*qApp);
    // Lives on the stack and is the parent of the widgets created below, so they are destroyed
    // with it and need no delete.
    QWidget screen;
    screen.setWindowTitle(QStringLiteral("نمونه اجزاي ورود اطلاعات"));
    paintScreenColour(&screen);
    auto *row = new QHBoxLayout(&screen);
    auto *form = new QFormLayout;
    // Added before the calendar: a right-to-left row starts at the right, and the last check
    // relies on that order.
    row->addLayout(form);

    auto *name = new QLineEdit(QStringLiteral("شير پاستوريزه کم‌چرب"), &screen);
    name->setMinimumWidth(220);
    auto *amount = new AmountEdit(&screen);
    amount->setText(QStringLiteral("1234567"));
    auto *code = new NumericEdit(NumericEdit::Kind::WholeNumber, &screen);
    code->setText(QStringLiteral("105"));
    auto *count = new NumericEdit(NumericEdit::Kind::Decimal, &screen);
    count->setText(QStringLiteral("2.5"));
    auto *kind = new SelectOnlyComboBox(&screen);
    kind->addItems({QStringLiteral("درصد"), QStringLiteral("مبلغ")});
    auto *date = new JalaliDateEdit(&screen);
    date->setDateText(QStringLiteral("1405/09/24"));
    auto *invoiceDate = new InvoiceDateEdit(QStringLiteral("1405/09/24"), &screen);
    invoiceDate->setDateText(QStringLiteral("1405/09/24"));
    form->addRow(QStringLiteral("نام کالا:"), name);
    form->addRow(QStringLiteral("مبلغ:"), amount);
    form->addRow(QStringLiteral("کد:"), code);
    form->addRow(QStringLiteral("تعداد:"), count);
    form->addRow(QStringLiteral("نوع تخفيف:"), kind);
    form->addRow(QStringLiteral("تاريخ:"), date);
    form->addRow(QStringLiteral("تاريخ فاكتور:"), invoiceDate);

    auto *calendar = new QCalendarWidget(&screen);
    setUpSolarHijriCalendar(calendar);
    // The result of parseDate is dereferenced at once, so the text must be a date it accepts.
    calendar->setSelectedDate(*parseDate(QStringLiteral("1405/09/24")));
    row->addWidget(calendar);

    screen.resize(760, 300);
    screen.show();
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    amount->setFocus();
    // Polls until the focus colour has arrived, so the grab below cannot run before it.
    QTRY_COMPARE(amount->palette().color(QPalette::Base), kFocusColour);

    const QImage image = screen.grab().toImage();
    QVERIFY(!image.isNull());
    const QString file = test::outputPath(QStringLiteral("widget-gallery.png"));
    QVERIFY(image.save(file));
    qInfo("gallery written to %s", qPrintable(file));
    // The form sits on the right of a right-to-left screen.
    QVERIFY(name->mapTo(&screen, QPoint()).x() > calendar->mapTo(&screen, QPoint()).x());
}

QTEST_MAIN(WidgetGalleryTest)
#include "tst_widget_gallery.moc"
