// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "pages/SelectTemplateDialog.h"
#include "pages/TodaySettingsSheet.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace jv;
using namespace jv::test;

namespace {

QVariantMap titled(const QString &title)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("tasks"), QVariantList{}}};
}

QVariant storedChoice()
{
    return JVUser::shared().object(SettingsKey::todayTemplates);
}

} // namespace

// The Today page's template picker: the choice by title, stored only after a change.
class TestTemplatePicker : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function, so no test sees a choice stored by an earlier
    // one.
    void init()
    {
        clearStoredSettings();
        JVUser::shared().registerDefaults();
        // Rows 0 and 2 share a title, and row 3 has a number where a title string belongs, which
        // the picker shows as empty text.
        JVUser::shared().setValue(SettingsKey::templates,
                                  QVariantList{titled("Same"), titled("Other"), titled("Same"),
                                               QVariantMap{{"title", 3}}});
        // "Gone" matches no template, so it drops out once a selection is written back; its
        // presence tells an untouched choice from a rewritten one.
        JVUser::shared().setValue(SettingsKey::todayTemplates, QStringList{"Same", "Gone"});
    }

    void equalTitlesAreBothChosen()
    {
        TodaySettingsSheet settings;
        SelectTemplateDialog *picker = settings.openTemplatePicker();
        // The single stored "Same" picks both rows that carry that title.
        QCOMPARE(picker->selectedIndexes(), (QList<int>{0, 2}));
        // Waits for the table's selection; the checks below do not wait and rely on it.
        QTRY_VERIFY(picker->tableView()->item(2)->isSelected());
        QVERIFY(picker->tableView()->item(0)->isSelected());
        QVERIFY(!picker->tableView()->item(1)->isSelected());
        QCOMPARE(picker->tableView()->item(3)->text(), QString());
        picker->tableView()->item(3)->setSelected(true); // untitled: never stored
        picker->doneButton()->click();
        // Rows 0, 2 and 3 were selected: each titled row stores its own entry, so "Same" appears
        // twice, and the field counts 2.
        QCOMPARE(storedChoice().toStringList(), (QStringList{"Same", "Same"}));
        QCOMPARE(settings.templatesField()->text(), QStringLiteral("2"));
        QVERIFY(settings.changed());
    }

    void doneAtOnceStoresNothing()
    {
        TodaySettingsSheet settings;
        settings.openTemplatePicker()->doneButton()->click();
        QCOMPARE(storedChoice().toStringList(), (QStringList{"Same", "Gone"}));
        // Done marks the sheet changed even though the stored list stayed as it was.
        QVERIFY(settings.changed());
    }

    void deselectingEverythingStoresAnEmptyList()
    {
        SelectTemplateDialog picker;
        // No settings sheet opens this picker, so the test makes this call itself before altering
        // the selection.
        picker.selectSelectedItems();
        picker.tableView()->clearSelection();
        picker.doneButton()->click();
        QCOMPARE(storedChoice().toStringList(), QStringList());
    }

    void cancelKeepsTheChoice()
    {
        SelectTemplateDialog picker;
        picker.selectSelectedItems();
        // A real change, so the untouched list below shows that Cancel discards it.
        picker.tableView()->item(1)->setSelected(true);
        picker.cancelButton()->click();
        QCOMPARE(storedChoice().toStringList(), (QStringList{"Same", "Gone"}));
    }
};

JV_TEST_MAIN(TestTemplatePicker)
#include "tst_templatepicker.moc"
