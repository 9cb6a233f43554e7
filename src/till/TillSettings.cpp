/*
 * Carries one till's settings between QSettings and the struct, and derives the printing width and
 * the scale patterns from them. load() and save() name the same keys separately, so a key changed
 * in one must change in the other or the stored value is lost. The raw fields stay as stored;
 * patterns() parses its texts anew on each call.
 */
#include "till/TillSettings.h"

#include "till/EscPos.h"

namespace bazarnova {

namespace {
const QString Group = QStringLiteral("Till/");
}

TillSettings TillSettings::load(const QSettings &s)
{
    TillSettings t;
    // Each fallback is the field of the freshly built t, so a missing key leaves the struct's own
    // default in place. The defaults therefore live in the header alone.
    const auto value = [&](const char *key, const QVariant &fallback) {
        return s.value(Group + QLatin1String(key), fallback);
    };
    t.printer = value("Printer", t.printer).toString();
    // Whatever is not 80 becomes 58, text that is no number included, so a loaded width is one of
    // the two that dots() tells apart.
    t.rollWidth = value("RollWidth", t.rollWidth).toInt() == 80 ? 80 : 58;
    t.cut = value("Cut", t.cut).toBool();
    t.drawer = value("Drawer", t.drawer).toBool();
    t.labelSheet.rows = value("LabelRows", t.labelSheet.rows).toInt();
    t.labelSheet.columns = value("LabelColumns", t.labelSheet.columns).toInt();
    t.labelSheet.marginTop = value("LabelMarginTop", t.labelSheet.marginTop).toDouble();
    t.labelSheet.marginBottom = value("LabelMarginBottom", t.labelSheet.marginBottom).toDouble();
    t.labelSheet.marginLeft = value("LabelMarginLeft", t.labelSheet.marginLeft).toDouble();
    t.labelSheet.marginRight = value("LabelMarginRight", t.labelSheet.marginRight).toDouble();
    t.labelSheet.gapX = value("LabelGapX", t.labelSheet.gapX).toDouble();
    t.labelSheet.gapY = value("LabelGapY", t.labelSheet.gapY).toDouble();
    t.labelRoll.width = value("LabelRollWidth", t.labelRoll.width).toDouble();
    t.labelRoll.height = value("LabelRollHeight", t.labelRoll.height).toDouble();
    t.labelRoll.queue = value("LabelRollQueue", t.labelRoll.queue).toString();
    t.shopBarcodePrefix = value("ShopBarcodePrefix", t.shopBarcodePrefix).toString();
    t.scalePatterns = value("ScalePatterns", t.scalePatterns).toStringList();
    t.displayScreen = value("DisplayScreen", t.displayScreen).toInt();
    t.poleDisplay = value("PoleDisplay", t.poleDisplay).toString();
    return t;
}

// Writes its keys one by one and does not clear the group, so the code kept under LastReceiptKey
// in the same group survives a save.
void TillSettings::save(QSettings &s) const
{
    const auto set = [&](const char *key, const QVariant &v) { s.setValue(Group + QLatin1String(key), v); };
    set("Printer", printer);
    set("RollWidth", rollWidth);
    set("Cut", cut);
    set("Drawer", drawer);
    set("LabelRows", labelSheet.rows);
    set("LabelColumns", labelSheet.columns);
    set("LabelMarginTop", labelSheet.marginTop);
    set("LabelMarginBottom", labelSheet.marginBottom);
    set("LabelMarginLeft", labelSheet.marginLeft);
    set("LabelMarginRight", labelSheet.marginRight);
    set("LabelGapX", labelSheet.gapX);
    set("LabelGapY", labelSheet.gapY);
    set("LabelRollWidth", labelRoll.width);
    set("LabelRollHeight", labelRoll.height);
    set("LabelRollQueue", labelRoll.queue);
    set("ShopBarcodePrefix", shopBarcodePrefix);
    set("ScalePatterns", scalePatterns);
    set("DisplayScreen", displayScreen);
    set("PoleDisplay", poleDisplay);
}

int TillSettings::dots() const
{
    return rollWidth == 80 ? EscPos::kDots80 : EscPos::kDots58;
}

// Keeps the stored order of the patterns that parse. One bad text costs only itself, and the list
// is empty when none reads.
QList<ScalePattern> TillSettings::patterns() const
{
    QList<ScalePattern> read;
    for (const QString &text : scalePatterns)
        if (const Outcome<ScalePattern> pattern = ScalePattern::parse(text))
            read << pattern.value();
    return read;
}

} // namespace bazarnova
