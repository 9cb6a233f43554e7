#pragma once

#include "values/Outcome.h"

#include <QSqlDatabase>

#include <functional>

namespace bazarnova {

// Fills an open, empty year file with a plausible year of a small shop: goods groups,
// goods with Persian names, customers and sellers, invoices of the four kinds with their
// lines and stock moves made through the real invoice store, settlement payments,
// cheques and expenses spread over the year. The same seed makes the same year.
struct DemoYearSize {
    int invoices = 2000;
    int goods = 300;
    int customers = 200;
    int sellers = 30;
    int linesPerInvoice = 5; // filled lines of a typical invoice (the grid has gridRows rows)
    int gridRows = 15;
    unsigned seed = 1405;
};

Status fillDemoYear(const QSqlDatabase &db, int year, const DemoYearSize &size,
                    const std::function<void(int percent)> &progress = {});

} // namespace bazarnova
