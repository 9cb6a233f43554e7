// Whole numbers written out in Persian words, as an invoice states its total.
#pragma once

#include <QString>

namespace bazarnova {

// 0 is "صفر"; 1,001 is "يك هزار و يك"; a negative number starts with "منفي". Every
// whole number of rials up to the amount limit (and any qint64) has its words.
QString persianWords(qint64 number);

} // namespace bazarnova
