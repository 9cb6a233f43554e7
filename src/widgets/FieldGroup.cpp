/*
 * Gives each field a form layout of its own, so that its label stays beside it while the pairs run
 * across the group. The layout makes the group the fields' parent.
 */
#include "widgets/FieldGroup.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

namespace bazarnova {

QGroupBox *fieldGroup(const QString &caption, const QList<std::pair<QString, QWidget *>> &fields, QWidget *parent)
{
    auto *group = new QGroupBox(caption, parent);
    auto *row = new QHBoxLayout(group);
    for (const auto &[label, field] : fields) {
        auto *form = new QFormLayout;
        form->addRow(label, field);
        row->addLayout(form);
    }
    return group;
}

} // namespace bazarnova
