// The settings of one till's hardware, kept in its own configuration file (each till has its printer and scale).
#pragma once

#include "catalogue/ScaleBarcode.h"
#include "till/Labels.h"

#include <QSettings>

namespace bazarnova {

struct TillSettings {
    // The code of the last sale whose receipt this till printed, for "reprint the last receipt".
    static inline const QString LastReceiptKey = QStringLiteral("Till/LastReceipt");

    QString printer;     // PrinterPath as written; empty: receipts go the usual way
    int rollWidth = 58;  // 58 or 80 mm
    bool cut = true;     // the printer cuts after the receipt
    bool drawer = false; // a drawer hangs on the printer
    LabelSheet labelSheet;
    LabelRoll labelRoll;
    QString shopBarcodePrefix = QStringLiteral("200");
    QStringList scalePatterns; // ScalePattern::written()
    int displayScreen = -1;    // the customer's screen among QGuiApplication::screens(); -1: none
    QString poleDisplay;       // a serial pole display (PrinterPath "serial:"); empty: none

    static TillSettings load(const QSettings &settings);
    void save(QSettings &settings) const;

    int dots() const;
    // The patterns that read; the others are left out (the settings screen refuses them).
    QList<ScalePattern> patterns() const;
};

} // namespace bazarnova
