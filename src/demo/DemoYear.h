#pragma once

#include "values/Outcome.h"

#include <QSqlDatabase>

#include <functional>

namespace bazarnova {

// Fills an open, empty year file with a plausible year of a small shop: goods in their
// groups with barcodes and some minimum stocks (a few of them reached), customers and
// sellers, invoices of the four kinds with their lines and stock moves made through the
// real invoice store, settlement payments, cheques in every state and expenses spread
// over the year up to its last day. The same seed makes the same year.
struct DemoYearSize {
    int invoices = 2000;
    int goods = 300;
    int customers = 200;
    int sellers = 30;
    int linesPerInvoice = 5; // filled lines of a typical invoice (the grid has gridRows rows)
    int gridRows = 15;
    unsigned seed = 1405;
    // The year's last day of business (today, yyyy/mm/dd): nothing is dated after it, and
    // cheques fall due up to a month beyond it. Empty: the whole year.
    QString lastDay;
    // The till whose shifts the sales belong to: each day of sales opened with a float and
    // closed with a Z (a few counts off by a little, with their reason), the last day's
    // shift left open. Empty: no shifts.
    QString shiftsTill;
};

Status fillDemoYear(const QSqlDatabase &db, int year, const DemoYearSize &size,
                    const std::function<void(int percent)> &progress = {});

} // namespace bazarnova
