#pragma once

#include <QString>

namespace bazarnova {

namespace MessageTexts {
// The question before any deletion.
inline const QString AskDelete = QStringLiteral("آيا ميخواهيد اين اطلاعات را حذف نماييد؟");
// What a store, change or deletion that did not go through says.
inline const QString OperationFailed = QStringLiteral("اشتباه در انجام عمليات");
} // namespace MessageTexts

// The program's two message boxes, as the screens see them. The program passes the
// real boxes; tests pass a scripted stand-in that records the texts and answers.
class Messages {
public:
    enum class Variant { Question, Deletion };

    virtual ~Messages() = default;
    // True only when the answer is yes.
    virtual bool askYesNo(const QString &text, Variant variant = Variant::Question) = 0;
    virtual void showInfo(const QString &text) = 0;
};

} // namespace bazarnova
