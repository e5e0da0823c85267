// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgetintents/WidgetIntentDefinitions.h"

#include <QDialog>
#include <QHash>
#include <QJsonObject>

#include <functional>
#include <optional>

class QComboBox;
class QCheckBox;

namespace jv {

// Where the dialog's pop-ups get their choices: by default `jorvane-widgetintents`, run with
// arguments only.
struct WidgetOptionSource
{
    std::function<std::optional<WidgetOptionCollection>(const QString &intentClass,
                                                        const QString &parameter)>
        options;
    std::function<std::optional<WidgetOption>(const QString &intentClass, const QString &parameter)>
        defaultValue;

    // `program` is the path of `jorvane-widgetintents`.
    static WidgetOptionSource process(const QString &program);
};

// The Configure… dialog of one widget, built from the intent definition: a pop-up per object
// parameter (filled by the option source, preselecting the stored choice, else the default),
// a check box per Boolean, a pop-up of the cases per integer enumeration.
class WidgetConfigureDialog : public QDialog
{
    Q_OBJECT

public:
    WidgetConfigureDialog(const WidgetIntentClass &intent, const QJsonObject &current,
                          const WidgetOptionSource &source, QWidget *parent = nullptr);

    // The configured intent as the widget keeps it.
    QJsonObject intentValues() const;
    // What the dialog shows for a widget configured with nothing: what a new widget keeps, so
    // that it draws as its Configure… says.
    static QJsonObject defaultValues(const WidgetIntentClass &intent,
                                     const WidgetOptionSource &source);

private:
    WidgetIntentClass m_intent;
    QHash<QString, QComboBox *> m_choices;
    QHash<QString, QCheckBox *> m_checks;
};

} // namespace jv
