// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "compute/ComputeFixture.h"
#include "itemstore/JVData.h"
#include "model/JVFormatter.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "window/SearchResultsModel.h"

using namespace jv;
using namespace jv::test;

// The second line of a search result: the list and the due date, written as the rest of the
// program writes dates (no seconds; a date-only task without a time).
class TestSearchResults : public QObject
{
    Q_OBJECT

private slots:
    void subtitle_data()
    {
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QDateTime>("due");
        QTest::newRow("date only") << true << local(2027, 3, 5);
        QTest::newRow("with a time") << false << local(2027, 3, 5, 14, 30, 15);
    }

    void subtitle()
    {
        QFETCH(bool, allDay);
        QFETCH(QDateTime, due);
        JVItem item = task(QStringLiteral("t"), toReferenceSeconds(due));
        item.calendarTitle = QStringLiteral("Home");
        item.isAllDay = allDay;
        SearchResultsModel model(JVData::shared());
        model.setResults({{}, {item}});
        QCOMPARE(model.rowCount(), 1);
        const QString subtitle =
            model.data(model.index(0), SearchResultsModel::SubtitleRole).toString();
        const JVFormatter &formatter = JVFormatter::shared();
        const QString date = allDay ? formatter.dateOnlyFormatter().string(due)
                                    : formatter.dateTimeFormatter().string(due);
        QCOMPARE(subtitle, QStringLiteral("Home \u00B7 ") + date);
        QVERIFY2(!subtitle.contains(QStringLiteral(":00")) &&
                     !subtitle.contains(QStringLiteral(":15")),
                 qPrintable(subtitle));
        QCOMPARE(subtitle.contains(QStringLiteral("30")), !allDay);
    }
};

JV_TEST_MAIN(TestSearchResults)
#include "tst_searchresults.moc"
