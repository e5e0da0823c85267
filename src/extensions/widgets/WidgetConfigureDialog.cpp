// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/WidgetConfigureDialog.h"

#include "extensions/widgetintents/WidgetIntentsCommand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace jv {

namespace {

// Builds a form from an intent definition, fills its pop-ups through a WidgetOptionSource and
// reads the choices back as JSON. The constructor creates one control per parameter and files it
// by parameter name in m_checks or m_choices; intentValues later walks the same parameters and
// looks the controls up there. The process source runs a helper program synchronously, so
// constructing the dialog, which defaultValues does too, can block. The item roles tell real
// options from section headings and separators.
constexpr int kIdentifierRole = Qt::UserRole + 1;
// Has three states: unset on headings and separators, false on an option without an identifier,
// true on an option with one. The constructor and intentValues rely on unset meaning "not a
// choice".
constexpr int kHasIdentifierRole = Qt::UserRole + 2;
// Limit for one run of the program. An object parameter can need two runs, one for its options and
// one for its default.
constexpr int kProcessWaitMs = 5000;

std::optional<QByteArray> runAnswerer(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is also false when the program could not be started. Exit status and code
    // are looked at only after it has returned true.
    if (!process.waitForFinished(kProcessWaitMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        // After a timeout the child is still running, so it is killed and given up to a second to
        // end before the QProcess goes out of scope.
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

} // namespace

WidgetOptionSource WidgetOptionSource::process(const QString &program)
{
    WidgetOptionSource source;
    // The program path is captured by value because the function outlives this call.
    source.options = [program](const QString &intentClass,
                               const QString &parameter) -> std::optional<WidgetOptionCollection> {
        const std::optional<QByteArray> out =
            runAnswerer(program, {QStringLiteral("options"), intentClass, parameter});
        if (!out)
            return std::nullopt;
        return WidgetIntentsCommand::sectionsFromJson(*out);
    };
    source.defaultValue = [program](const QString &intentClass,
                                    const QString &parameter) -> std::optional<WidgetOption> {
        const std::optional<QByteArray> out =
            runAnswerer(program, {QStringLiteral("default"), intentClass, parameter});
        if (!out)
            return std::nullopt;
        const QJsonObject object = QJsonDocument::fromJson(*out).object();
        // An empty object, or output that is not a JSON object, means there is no default.
        if (object.isEmpty())
            return std::nullopt;
        const QJsonValue identifier = object.value(QLatin1String("identifier"));
        // A non-string identifier still yields an option, one with a display text but no
        // identifier; this differs from having no default at all.
        return WidgetOption{identifier.isString() ? std::optional(identifier.toString())
                                                  : std::nullopt,
                            object.value(QLatin1String("display")).toString()};
    };
    return source;
}

WidgetConfigureDialog::WidgetConfigureDialog(const WidgetIntentClass &intent,
                                             const QJsonObject &current,
                                             const WidgetOptionSource &source, QWidget *parent)
    : QDialog(parent)
    , m_intent(intent)
{
    setWindowTitle(tr("Configure Widget"));
    auto *form = new QFormLayout;
    for (const WidgetIntentParameter &parameter : intent.parameters) {
        const QString label = tr(parameter.title.toUtf8().constData());
        switch (parameter.kind) {
        case WidgetIntentParameter::Kind::Boolean: {
            auto *check = new QCheckBox(this);
            const QJsonValue stored = current.value(parameter.name);
            // A stored value counts only if it is a Boolean; otherwise the definition's initial
            // value is shown.
            check->setChecked(stored.isBool() ? stored.toBool() : parameter.initialBool);
            m_checks.insert(parameter.name, check);
            form->addRow(label, check);
            break;
        }
        case WidgetIntentParameter::Kind::Enum: {
            auto *combo = new QComboBox(this);
            for (const auto &[value, title] : parameter.cases)
                combo->addItem(tr(title.toUtf8().constData()), QVariant::fromValue(value));
            const QJsonValue stored = current.value(parameter.name);
            const qint64 chosen =
                stored.isDouble() ? qint64(stored.toDouble()) : parameter.initialValue;
            // findData gives -1 for a value that is no longer among the cases; max turns that into
            // 0, the first case.
            combo->setCurrentIndex(std::max(0, combo->findData(QVariant::fromValue(chosen))));
            m_choices.insert(parameter.name, combo);
            form->addRow(label, combo);
            break;
        }
        case WidgetIntentParameter::Kind::Object: {
            auto *combo = new QComboBox(this);
            auto *model = qobject_cast<QStandardItemModel *>(combo->model());
            // A missing options function and a failed run both leave the pop-up empty, and the
            // dialog still opens.
            const WidgetOptionCollection sections =
                source.options ? source.options(intent.className, parameter.name)
                                     .value_or(WidgetOptionCollection{})
                               : WidgetOptionCollection{};
            for (const WidgetOptionSection &section : sections) {
                // Untitled sections add their options with no heading. With an untitled section
                // holding A and then "Lists" holding B and C, the rows are A (0), separator (1),
                // Lists (2), B (3), C (4). A title in the very first row gets no separator.
                if (!section.title.isEmpty()) {
                    if (combo->count() > 0)
                        combo->insertSeparator(combo->count());
                    combo->addItem(section.title);
                    // Disabled so that the user cannot pick the heading as if it were an option.
                    if (model)
                        model->item(combo->count() - 1)->setEnabled(false);
                }
                for (const WidgetOption &option : section.options) {
                    combo->addItem(option.displayString);
                    // A missing identifier is stored as an empty string, so this role alone cannot
                    // tell the two apart; the next one records the difference.
                    combo->setItemData(combo->count() - 1, option.identifier.value_or(QString()),
                                       kIdentifierRole);
                    combo->setItemData(combo->count() - 1, option.identifier.has_value(),
                                       kHasIdentifierRole);
                }
            }
            std::optional<QString> chosen;
            const QJsonValue stored =
                current.value(parameter.name).toObject().value(QLatin1String("identifier"));
            // A stored string identifier wins. The default is asked for only without one, and only
            // if the parameter names a default builder, which spares a run of the program.
            if (stored.isString())
                chosen = stored.toString();
            else if (!parameter.defaultBuilder.isEmpty() && source.defaultValue)
                if (const std::optional<WidgetOption> value =
                        source.defaultValue(intent.className, parameter.name))
                    chosen = value->identifier;
            int index = -1;
            for (int i = 0; i < combo->count() && chosen; ++i) {
                if (combo->itemData(i, kHasIdentifierRole).toBool() &&
                    combo->itemData(i, kIdentifierRole).toString() == *chosen) {
                    index = i;
                    break;
                }
            }
            // Reached when nothing was chosen or the chosen option is no longer offered. Takes the
            // first row with the role set, skipping headings: with a title in row 0, the option in
            // row 1.
            if (index < 0) {
                for (int i = 0; i < combo->count(); ++i) {
                    if (combo->itemData(i, kHasIdentifierRole).isValid()) {
                        index = i;
                        break;
                    }
                }
            }
            // QComboBox selects row 0 by itself when rows are first added, and that may be a
            // heading, so the index is set even when it is -1.
            combo->setCurrentIndex(index);
            m_choices.insert(parameter.name, combo);
            form->addRow(label, combo);
            break;
        }
        }
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QJsonObject WidgetConfigureDialog::defaultValues(const WidgetIntentClass &intent,
                                                 const WidgetOptionSource &source)
{
    // The dialog is never shown; its constructor does the preselecting. Sharing that path keeps
    // the defaults equal to what the user would see, at the cost of querying the source.
    const WidgetConfigureDialog dialog(intent, QJsonObject(), source);
    return dialog.intentValues();
}

QJsonObject WidgetConfigureDialog::intentValues() const
{
    QJsonObject values;
    for (const WidgetIntentParameter &parameter : m_intent.parameters) {
        if (parameter.kind == WidgetIntentParameter::Kind::Boolean) {
            // The constructor made a check box for each Boolean of this same definition, so the
            // lookup finds one.
            values.insert(parameter.name, m_checks.value(parameter.name)->isChecked());
            continue;
        }
        const QComboBox *combo = m_choices.value(parameter.name);
        // A pop-up without a selection leaves its parameter out of the result, so it reads as
        // unset later.
        if (!combo || combo->currentIndex() < 0)
            continue;
        if (parameter.kind == WidgetIntentParameter::Kind::Enum) {
            // JSON numbers are doubles; the constructor converts back to qint64 when it preselects
            // the case.
            values.insert(parameter.name, double(combo->currentData().toLongLong()));
            continue;
        }
        const int index = combo->currentIndex();
        if (!combo->itemData(index, kHasIdentifierRole).isValid())
            continue;
        QJsonObject option{{QStringLiteral("display"), combo->itemText(index)}};
        // An option without an identifier is written with an explicit null, which
        // WidgetConfig::identifier reads as none, while the display text is kept.
        option.insert(QStringLiteral("identifier"),
                      combo->itemData(index, kHasIdentifierRole).toBool()
                          ? QJsonValue(combo->itemData(index, kIdentifierRole).toString())
                          : QJsonValue(QJsonValue::Null));
        values.insert(parameter.name, option);
    }
    return values;
}

} // namespace jv
