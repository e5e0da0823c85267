// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "platform/KeyedArchive.h"

#include <QCborArray>
#include <QCborMap>

using namespace jv;

namespace {

// Checks that records survive the trip through KeyedArchiver and KeyedUnarchiver, and that
// damaged, foreign or oversized input is refused with the expected reason. Two record types, one
// nested in the other, supply the encode and decode functions, and their comparison decides
// whether a trip lost anything. Good data comes from one filled sample. Bad data is made either by
// swapping a value inside a good archive's CBOR tree or by building CBOR by hand. A fault in the
// outer form refuses the whole archive, while a value of the wrong kind costs only its own field.
struct Step
{
    // This name travels in the archive next to the values and is what the reader checks. Tests
    // that build records by hand spell it out again, so a change here has to be made there too.
    static constexpr const char *archiveClassName = "TestStep";
    QString title;
    bool done = false;

    void encode(KeyedArchiver &archiver) const
    {
        archiver.encodeString(QStringLiteral("title"), title);
        archiver.encodeBool(QStringLiteral("done"), done);
    }
    static Step decode(const KeyedUnarchiver &unarchiver)
    {
        Step step;
        // The decoders return an optional that is empty when the value is of the wrong kind. The
        // fallback has to equal the member's initial value, because tests compare such a record
        // with a default one.
        step.title = unarchiver.decodeString(QStringLiteral("title")).value_or(QString());
        step.done = unarchiver.decodeBool(QStringLiteral("done")).value_or(false);
        return step;
    }
    // The defaulted comparison covers each member, so a field that is added but forgotten in
    // encode or decode makes a round trip fail once the sample gives it a value.
    bool operator==(const Step &) const = default;
};

// A record with a field of every kind the archive carries.
struct Sample
{
    static constexpr const char *archiveClassName = "TestSample";
    bool flag = false;
    qint64 count = 0;
    double ratio = 0.0;
    QString title;
    // Optional, so that no note stays distinct from an empty one: the first is written as null,
    // the second as text.
    std::optional<QString> note;
    QByteArray blob;
    QDateTime moment;
    // Zero means no date here. It is written as null and comes back as zero through the fallback
    // in decode.
    qint64 dueDateInt = 0;
    QStringList tags;
    QList<qint64> days;
    QVariantMap options;
    QList<QVariantMap> rules;
    QList<Step> steps;
    std::optional<Step> lead;

    // The keys have to match those in decode, and also the rows and the reset table of
    // wrongTypeInOneField, which looks each key up in the written map.
    void encode(KeyedArchiver &a) const
    {
        a.encodeBool(QStringLiteral("flag"), flag);
        a.encodeInt64(QStringLiteral("count"), count);
        a.encodeDouble(QStringLiteral("ratio"), ratio);
        a.encodeString(QStringLiteral("title"), title);
        a.encodeOptional(QStringLiteral("note"), note);
        a.encodeBytes(QStringLiteral("blob"), blob);
        a.encodeDate(QStringLiteral("moment"), moment);
        a.encodeReferenceDate(QStringLiteral("dueDateInt"), dueDateInt);
        a.encodeStringArray(QStringLiteral("tags"), tags);
        a.encodeInt64Array(QStringLiteral("days"), days);
        a.encodePropertyList(QStringLiteral("options"), options);
        // A list of maps is not a QVariantList, so each map is wrapped in a QVariant of its own
        // before the list can go out as a property list.
        QVariantList ruleList;
        for (const QVariantMap &rule : rules)
            ruleList.append(rule);
        a.encodePropertyList(QStringLiteral("rules"), ruleList);
        a.encodeRecordArray(QStringLiteral("steps"), steps);
        a.encodeOptional(QStringLiteral("lead"), lead);
    }
    static Sample decode(const KeyedUnarchiver &u)
    {
        Sample s;
        s.flag = u.decodeBool(QStringLiteral("flag")).value_or(false);
        s.count = u.decodeInt64(QStringLiteral("count")).value_or(0);
        s.ratio = u.decodeDouble(QStringLiteral("ratio")).value_or(0.0);
        s.title = u.decodeString(QStringLiteral("title")).value_or(QString());
        // No fallback here: an empty optional is itself the right reading for a null or unusable
        // note. The same holds for lead below.
        s.note = u.decodeString(QStringLiteral("note"));
        s.blob = u.decodeBytes(QStringLiteral("blob")).value_or(QByteArray());
        s.moment = u.decodeDate(QStringLiteral("moment")).value_or(QDateTime());
        s.dueDateInt = u.decodeReferenceDate(QStringLiteral("dueDateInt")).value_or(0);
        s.tags = u.decodeStringArray(QStringLiteral("tags")).value_or(QStringList());
        s.days = u.decodeInt64Array(QStringLiteral("days")).value_or(QList<qint64>());
        s.options = u.decodeDictionary(QStringLiteral("options")).value_or(QVariantMap());
        s.rules = u.decodeDictionaryArray(QStringLiteral("rules")).value_or(QList<QVariantMap>());
        // The array is read as a whole: one element of another class leaves the optional empty,
        // and the good steps beside it are dropped too.
        s.steps = u.decodeRecordArray<Step>(QStringLiteral("steps")).value_or(QList<Step>());
        s.lead = u.decodeRecord<Step>(QStringLiteral("lead"));
        return s;
    }
    bool operator==(const Sample &) const = default;
};

// Every field differs from its default. The wrong-kind tests depend on that, because a field that
// already equals its default could not show that it was reset.
Sample fullSample()
{
    Sample s;
    s.flag = true;
    // The magnitude is 2^53 + 1. A detour through double would round it to -9007199254740992, and
    // the comparison would fail by one.
    s.count = -9007199254740993; // beyond a double's exact range
    // Three eighths is exact in binary, so comparing with == is sound.
    s.ratio = 0.375;
    s.title = QStringLiteral("Call Åsa about the 10:30 meeting");
    s.note = QStringLiteral("bring the notes");
    // The length has to be given: the data starts with a zero byte, and without a length the
    // constructor would stop there and yield an empty array.
    s.blob = QByteArray("\x00\x01\xfe\xff", 4);
    // The 250 milliseconds show whether fractions of a second are kept. The moment is fixed in
    // UTC; in Central European local time this half hour does not exist, as clocks jump from 02:00
    // to 03:00 that day.
    s.moment = QDateTime(QDate(2026, 3, 29), QTime(2, 30, 15, 250), QTimeZone::utc());
    s.dueDateInt = 804587400;
    // The last tag is a null string. QString compares null and empty as equal, so the test accepts
    // either on the way back.
    s.tags = {QStringLiteral("#Home"), QStringLiteral("#Later"), QString()};
    // The negative entry matters because CBOR stores negative integers as a type separate from the
    // unsigned ones.
    s.days = {2, 4, 7, -1};
    s.options = {{QStringLiteral("title"), qlonglong(2)},
                 {QStringLiteral("nested"),
                  QVariantMap{{QStringLiteral("latitude"), 52.52},
                              {QStringLiteral("longitude"), 13.405},
                              {QStringLiteral("list"), QVariantList{true, QStringLiteral("x")}}}}};
    s.rules = {QVariantMap{{QStringLiteral("word"), QStringLiteral("#")}},
               QVariantMap{{QStringLiteral("type"), QStringLiteral("2")},
                           {QStringLiteral("resultType"), QStringLiteral("10")}}};
    s.steps = {Step{QStringLiteral("first"), true}, Step{QStringLiteral("second"), false}};
    s.lead = Step{QStringLiteral("lead step"), true};
    return s;
}

// A record in wire form, for archives a writer of ours would never produce.
QCborValue record(const QString &className, const QCborMap &values)
{
    // The outer form is tag 27 around an array of two: the class name, then the map of values.
    // wrongTypeInOneField takes a written archive apart along the same lines.
    return QCborValue(QCborTag(27), QCborArray{className, values});
}

// Gives `depth` arrays, each inside the last, with the integer 1 in the innermost: a depth of 2
// gives the bytes 81 81 01, which is [[1]]. Writing bytes directly keeps a depth of 200000 a flat
// buffer, with no tree to build or destroy.
QByteArray nestedArrays(int depth)
{
    QByteArray bytes(depth, '\x81'); // array of one element, again and again
    bytes.append('\x01');
    return bytes;
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds. The
// class has no members, so each test builds its own archives and the order of the tests does not
// matter.
class TestKeyedArchive : public QObject
{
    Q_OBJECT

private slots:
    void roundTripOfEveryKind()
    {
        const Sample original = fullSample();
        const auto decoded = KeyedUnarchiver::unarchive<Sample>(KeyedArchiver::archive(original));
        QVERIFY(decoded);
        // These fields are compared alone first because QCOMPARE prints both values on failure,
        // while the check of the whole record can only say that something differs.
        QCOMPARE(decoded->moment, original.moment);
        QCOMPARE(decoded->options, original.options);
        QCOMPARE(decoded->count, original.count);
        QVERIFY(*decoded == original);
    }

    void missingOptionalIsWrittenAsNull()
    {
        Sample sample;
        const QByteArray data = KeyedArchiver::archive(sample);
        const auto unarchiver = KeyedUnarchiver::open(data, {QStringLiteral("TestSample")});
        QVERIFY(unarchiver);
        // A key that is present with null is not the same as an absent key. The writer puts the
        // key down even when there is nothing to store, and the reader can tell the two apart.
        QVERIFY(unarchiver->contains(QStringLiteral("note")));
        QVERIFY(unarchiver->isNull(QStringLiteral("note")));
        QVERIFY(unarchiver->isNull(QStringLiteral("lead")));
        // No date is null too, and reads back as no date.
        QVERIFY(unarchiver->isNull(QStringLiteral("dueDateInt")));
        // A plain string field is written as text even when the string is null; only the optional
        // kinds and a missing date become null.
        QVERIFY(!unarchiver->isNull(QStringLiteral("title")));
        QVERIFY(!unarchiver->contains(QStringLiteral("absent")));
        const Sample decoded = Sample::decode(*unarchiver);
        QVERIFY(!decoded.note);
        QVERIFY(!decoded.lead);
        QVERIFY(decoded == sample);
    }

    void arrayOfRecordsRoundTrips()
    {
        Sample second;
        second.title = QStringLiteral("second");
        second.count = 7;
        // The three records differ, and the last is all defaults, so a lost, repeated or reordered
        // element changes the result.
        const QList<Sample> samples = {fullSample(), second, Sample()};
        const auto decoded =
            KeyedUnarchiver::unarchiveArray<Sample>(KeyedArchiver::archiveArray(samples));
        QVERIFY(decoded);
        QVERIFY(*decoded == samples);

        const auto empty =
            KeyedUnarchiver::unarchiveArray<Sample>(KeyedArchiver::archiveArray(QList<Sample>()));
        // An empty array is a good archive: the result holds an empty list, whereas a refused one
        // would hold no list at all.
        QVERIFY(empty);
        QVERIFY(empty->isEmpty());
    }

    // Thousands of records read in parts side by side: the same records in the same order,
    // and a bad element anywhere refuses the whole array as a reading in one go does.
    void longArraysReadInParts_data()
    {
        QTest::addColumn<int>("badAt");    // -1: none
        QTest::addColumn<bool>("foreign"); // the bad element: another class, or no record
        QTest::addColumn<KeyedArchiveRefusal>("refusal");
        using R = KeyedArchiveRefusal;
        QTest::newRow("all good") << -1 << false << R::None;
        // With foreign set, the bad element is a well-formed record of another class, so the class
        // check refuses it. Without it the element is plain text, which is no record at all, and
        // the reason differs.
        QTest::newRow("another class in the first part") << 3 << true << R::ClassNotAllowed;
        QTest::newRow("another class in the last part") << 2990 << true << R::ClassNotAllowed;
        QTest::newRow("no record in a middle part") << 1700 << false << R::NotAnArchive;
        // The array has 3000 elements, so index 2999 is the very end of the last part.
        QTest::newRow("the very last element no record") << 2999 << false << R::NotAnArchive;
    }

    void longArraysReadInParts()
    {
        QFETCH(int, badAt);
        QFETCH(bool, foreign);
        QFETCH(KeyedArchiveRefusal, refusal);
        QList<Sample> samples;
        QCborArray elements;
        for (int i = 0; i < 3000; ++i) {
            // Full and default records alternate, and the index goes into count and title. No two
            // records are equal, so parts joined in the wrong order cannot pass.
            Sample sample = i % 2 ? fullSample() : Sample();
            sample.count = i;
            sample.title = QStringLiteral("sample %1").arg(i);
            samples.append(sample);
            // The array is put together from single record trees, since archiveArray takes only
            // good samples and could not hold a bad element.
            if (i != badAt)
                elements.append(KeyedArchiver::archiverFor(sample).toCborValue());
            else if (foreign)
                elements.append(record(QStringLiteral("Evil"), {}));
            else
                elements.append(QStringLiteral("not a record"));
        }
        KeyedArchiveLimits inParts;
        inParts.readInParts = true;
        // Starts as None, which is also what a good array has to leave behind; the refused rows
        // expect the call to overwrite it.
        KeyedArchiveRefusal reason = KeyedArchiveRefusal::None;
        const auto decoded = KeyedUnarchiver::unarchiveArray<Sample>(QCborValue(elements).toCbor(),
                                                                     inParts, &reason);
        QCOMPARE(reason, refusal);
        // A refused array yields no partial list, even when the bad element comes after thousands
        // of good ones, so there is nothing further to compare.
        if (refusal != KeyedArchiveRefusal::None) {
            QVERIFY(!decoded);
            return;
        }
        QVERIFY(decoded);
        QVERIFY(*decoded == samples);
        // The same samples once more, this time as written by archiveArray instead of the tree
        // assembled above.
        QVERIFY(*KeyedUnarchiver::unarchiveArray<Sample>(KeyedArchiver::archiveArray(samples),
                                                         inParts) == samples);
        // Read in one go: the same.
        QVERIFY(*KeyedUnarchiver::unarchiveArray<Sample>(KeyedArchiver::archiveArray(samples)) ==
                samples);
    }

    void numbersReadAcrossKinds()
    {
        KeyedArchiver archiver(QStringLiteral("TestSample"));
        archiver.encodeInt64(QStringLiteral("integer"), 12);
        archiver.encodeDouble(QStringLiteral("double"), 12.5);
        const auto u =
            KeyedUnarchiver::open(archiver.encodedData(), {QStringLiteral("TestSample")});
        QVERIFY(u);
        // An integer may be read as a double, but not the other way round: 12.5 is neither cut to
        // 12 nor rounded, it reads as nothing. Nor does a nonzero integer count as true.
        QCOMPARE(u->decodeDouble(QStringLiteral("integer")), std::optional<double>(12.0));
        QCOMPARE(u->decodeInt64(QStringLiteral("double")), std::nullopt);
        QCOMPARE(u->decodeBool(QStringLiteral("integer")), std::nullopt);
    }

    // Each row puts a value of the wrong kind under one key of an otherwise good archive: that
    // field reads as its default, every other field as written.
    void wrongTypeInOneField_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QCborValue>("wrong");
        // The key doubles as the row's name, so a failure names the field at once.
        const auto row = [](const char *key, const QCborValue &wrong) {
            QTest::newRow(key) << QString::fromLatin1(key) << wrong;
        };
        // Numbers are not taken for truth values: the field falls back to false although 1 is
        // written.
        row("flag", QCborValue(1));
        row("count", QCborValue(QStringLiteral("5")));
        row("ratio", QCborValue(true));
        row("title", QCborValue(42));
        row("note", QCborArray{QStringLiteral("x")});
        row("blob", QCborValue(QStringLiteral("bytes")));
        // Plain text that merely looks like a date is not accepted as one.
        row("moment", QCborValue(QStringLiteral("2026-03-29T02:30:15Z")));
        // The bare number equals the one in the sample, yet it is refused: a reference date has
        // its own form in the archive and is not a plain integer.
        row("dueDateInt", QCborValue(804587400));
        // One number among the tags is enough to lose the whole list, including the good tag
        // before it. The rows for days, rules and steps expect the same.
        row("tags", QCborArray{QStringLiteral("#Home"), 3});
        row("days", QCborArray{2, 4.5});
        // CBOR allows integers as map keys, but a QVariantMap has only string keys, so such a map
        // cannot be a dictionary here.
        row("options", QCborMap{{1, QStringLiteral("integer key")}});
        row("rules", QCborArray{QCborMap{{QStringLiteral("word"), QStringLiteral("#")}}, 5});
        row("steps",
            QCborArray{record(QStringLiteral("TestStep"), {}), record(QStringLiteral("Evil"), {})});
        // A foreign class inside a field costs only that field, whereas the same class as the
        // outermost record refuses the archive.
        row("lead",
            record(QStringLiteral("Evil"), {{QStringLiteral("title"), QStringLiteral("x")}}));
    }

    void wrongTypeInOneField()
    {
        QFETCH(QString, key);
        QFETCH(QCborValue, wrong);
        const Sample original = fullSample();
        QCborValue wire = KeyedArchiver::archiverFor(original).toCborValue();
        // Qt's CBOR containers are values, so each step yields a copy. The changed map has to be
        // put back into the array, and the array tagged again, before the change shows in the
        // data.
        QCborArray parts = wire.taggedValue().toArray();
        QCborMap values = parts.at(1).toMap();
        // A mistyped key in a row would otherwise add a new entry and leave the real field
        // untouched.
        QVERIFY(values.contains(key));
        values.insert(key, wrong);
        parts[1] = values;
        const QByteArray data = QCborValue(QCborTag(27), parts).toCbor();

        const auto decoded = KeyedUnarchiver::unarchive<Sample>(data);
        QVERIFY(decoded);
        // Put the default into the original for that one field, then compare whole records.
        Sample expected = original;
        const Sample defaults;
        // Each function resets one field of `expected`. They hold references to `expected` and
        // `defaults`, so the table must not outlive either.
        const QMap<QString, std::function<void()>> reset = {
            {QStringLiteral("flag"), [&] { expected.flag = defaults.flag; }},
            {QStringLiteral("count"), [&] { expected.count = defaults.count; }},
            {QStringLiteral("ratio"), [&] { expected.ratio = defaults.ratio; }},
            {QStringLiteral("title"), [&] { expected.title = defaults.title; }},
            {QStringLiteral("note"), [&] { expected.note = defaults.note; }},
            {QStringLiteral("blob"), [&] { expected.blob = defaults.blob; }},
            {QStringLiteral("moment"), [&] { expected.moment = defaults.moment; }},
            {QStringLiteral("dueDateInt"), [&] { expected.dueDateInt = defaults.dueDateInt; }},
            {QStringLiteral("tags"), [&] { expected.tags = defaults.tags; }},
            {QStringLiteral("days"), [&] { expected.days = defaults.days; }},
            {QStringLiteral("options"), [&] { expected.options = defaults.options; }},
            {QStringLiteral("rules"), [&] { expected.rules = defaults.rules; }},
            {QStringLiteral("steps"), [&] { expected.steps = defaults.steps; }},
            {QStringLiteral("lead"), [&] { expected.lead = defaults.lead; }},
        };
        // QMap returns an empty function for an unknown key, and calling that would throw. This
        // check turns a missing entry into a plain test failure.
        QVERIFY(reset.contains(key));
        reset.value(key)();
        QVERIFY(*decoded == expected);
    }

    void wrongTypeInEveryFieldDecodesToDefaults()
    {
        QCborMap values;
        values.insert(QStringLiteral("flag"), QStringLiteral("YES"));
        // A number with a fraction does not fit an integer field and is not rounded into one.
        values.insert(QStringLiteral("count"), 2.5);
        values.insert(QStringLiteral("ratio"), QStringLiteral("0.5"));
        values.insert(QStringLiteral("title"), QCborArray{QStringLiteral("t")});
        values.insert(QStringLiteral("note"), QCborMap{});
        values.insert(QStringLiteral("blob"), 17);
        values.insert(QStringLiteral("moment"), 1711675815);
        values.insert(QStringLiteral("dueDateInt"), QStringLiteral("804587400"));
        // A single string is not taken as a list of one. Likewise a lone record does not pass as
        // steps, nor an array holding one record as lead.
        values.insert(QStringLiteral("tags"), QStringLiteral("#Home"));
        values.insert(QStringLiteral("days"), QCborMap{{QStringLiteral("2"), 2}});
        values.insert(QStringLiteral("options"), QCborArray{1, 2});
        values.insert(QStringLiteral("rules"), QCborMap{});
        values.insert(QStringLiteral("steps"), record(QStringLiteral("TestStep"), {}));
        values.insert(QStringLiteral("lead"), QCborArray{record(QStringLiteral("TestStep"), {})});
        const QByteArray data = record(QStringLiteral("TestSample"), values).toCbor();

        const auto decoded = KeyedUnarchiver::unarchive<Sample>(data);
        // The class name and the outer form are right, so the archive itself is accepted, however
        // useless its values are.
        QVERIFY(decoded);
        QVERIFY(*decoded == Sample());
    }

    void foreignClassDecodesToNothing()
    {
        KeyedArchiveRefusal refusal = KeyedArchiveRefusal::None;
        const QByteArray foreign =
            record(QStringLiteral("NSURLSession"), {{QStringLiteral("title"), QStringLiteral("x")}})
                .toCbor();
        // The empty braces stand for the default limits.
        QVERIFY(!KeyedUnarchiver::unarchive<Sample>(foreign, {}, &refusal));
        QCOMPARE(refusal, KeyedArchiveRefusal::ClassNotAllowed);

        // A record of ours is refused too where another class is asked for.
        const QByteArray step = KeyedArchiver::archive(Step{QStringLiteral("s"), true});
        QVERIFY(!KeyedUnarchiver::unarchive<Sample>(step, {}, &refusal));
        QCOMPARE(refusal, KeyedArchiveRefusal::ClassNotAllowed);
        // ... and accepted where the caller allows several.
        const auto either =
            KeyedUnarchiver::open(step, {QStringLiteral("TestSample"), QStringLiteral("TestStep")});
        QVERIFY(either);
        // With several classes allowed, className tells the caller which one was found and so
        // which decode to use.
        QCOMPARE(either->className(), QStringLiteral("TestStep"));

        // One foreign element spoils the whole array.
        QCborArray mixed{KeyedArchiver::archiverFor(fullSample()).toCborValue(),
                         record(QStringLiteral("Evil"), {})};
        QVERIFY(!KeyedUnarchiver::unarchiveArray<Sample>(QCborValue(mixed).toCbor(), {}, &refusal));
        QCOMPARE(refusal, KeyedArchiveRefusal::ClassNotAllowed);
    }

    void refusedInput_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<qsizetype>("maxBytes");
        QTest::addColumn<int>("maxDepth");
        QTest::addColumn<KeyedArchiveRefusal>("refusal");

        const KeyedArchiveLimits defaults;
        const QByteArray good = KeyedArchiver::archive(fullSample());
        // A limit of -1 stands for the default, so a row names only the limit it is about. The
        // values are streamed in the order of the columns above, with the refusal last, although
        // it comes earlier in the parameters.
        const auto row = [&](const char *name, const QByteArray &data, KeyedArchiveRefusal why,
                             qsizetype maxBytes = -1, int maxDepth = -1) {
            QTest::newRow(name) << data << (maxBytes < 0 ? defaults.maxBytes : maxBytes)
                                << (maxDepth < 0 ? defaults.maxDepth : maxDepth) << why;
        };
        using R = KeyedArchiveRefusal;
        row("empty", QByteArray(), R::Malformed);
        row("truncated to one byte", good.left(1), R::Malformed);
        row("truncated to half", good.left(good.size() / 2), R::Malformed);
        row("last byte missing", good.chopped(1), R::Malformed);
        // The extra byte is valid CBOR by itself. It is refused because an archive has to be
        // exactly one value that fills the data to its end.
        row("trailing byte", good + '\x01', R::Malformed);
        row("garbage", QByteArray::fromHex("fffe1f7f3c9b20676172626167"), R::Malformed);
        row("text", QByteArray("{\"title\": \"json\"}"), R::Malformed);
        // The limit is one byte below the size, the closest case that has to fail. The data is
        // otherwise good, so only its size can be the reason.
        row("oversize", good, R::TooLarge, good.size() - 1);
        // An array claiming four billion elements, with one present.
        row("huge declared length", QByteArray::fromHex("9affffffff01"), R::Malformed);
        // The default limit is 32 levels, as depthWithinTheLimitIsRead counts them, so 33 is the
        // first depth refused.
        row("nested beyond the limit", nestedArrays(33), R::TooDeep);
        // The refusal has to come without following every level by recursion, since that many
        // nested calls could exhaust the stack.
        row("nested beyond any stack", nestedArrays(200000), R::TooDeep);
        // The full sample goes deeper than 3: record array, value map, the options map, and then
        // the nested map at level 4.
        row("records nested beyond a small limit", good, R::TooDeep, -1, 3);
        row("tag on a tag", QByteArray::fromHex("d81bd81b826178a0"), R::Malformed);
        // From here on the data is sound CBOR that lacks the outer form of a record, so the reason
        // changes from Malformed to NotAnArchive.
        row("plain map", QCborValue(QCborMap{{QStringLiteral("class"), 1}}).toCbor(),
            R::NotAnArchive);
        row("string", QCborValue(QStringLiteral("TestSample")).toCbor(), R::NotAnArchive);
        row("record without values",
            QCborValue(QCborTag(27), QCborArray{QStringLiteral("TestSample")}).toCbor(),
            R::NotAnArchive);
        row("class name not text", QCborValue(QCborTag(27), QCborArray{7, QCborMap{}}).toCbor(),
            R::NotAnArchive);
        // The array inside is exactly right; only the tag differs from the one record() uses.
        row("other tag",
            QCborValue(QCborTag(28), QCborArray{QStringLiteral("TestSample"), QCborMap{}}).toCbor(),
            R::NotAnArchive);
    }

    void refusedInput()
    {
        QFETCH(QByteArray, data);
        QFETCH(qsizetype, maxBytes);
        QFETCH(int, maxDepth);
        QFETCH(KeyedArchiveRefusal, refusal);
        KeyedArchiveRefusal reason = KeyedArchiveRefusal::None;
        // The braces fill the limits in member order, bytes first and then depth, and leave the
        // remaining setting at its default.
        QVERIFY(!KeyedUnarchiver::unarchive<Sample>(data, {maxBytes, maxDepth}, &reason));
        QCOMPARE(reason, refusal);
    }

    void depthWithinTheLimitIsRead()
    {
        // A record whose value nests arrays right up to the limit: record array, map, then 30.
        QCborValue nested(1);
        // Each turn wraps the value in one more array. After 30 turns, plus the record's own array
        // and map, the depth is exactly 32.
        for (int i = 0; i < 30; ++i)
            nested = QCborArray{nested};
        const QByteArray data =
            record(QStringLiteral("TestSample"), {{QStringLiteral("deep"), nested}}).toCbor();
        const auto u = KeyedUnarchiver::open(data, {QStringLiteral("TestSample")});
        QVERIFY(u);
        QVERIFY(u->decodePropertyList(QStringLiteral("deep")));

        // One more array around the same value makes 33 levels, and the archive is refused on
        // opening, before any field is asked for.
        const QByteArray deeper =
            record(QStringLiteral("TestSample"), {{QStringLiteral("deep"), QCborArray{nested}}})
                .toCbor();
        KeyedArchiveRefusal reason = KeyedArchiveRefusal::None;
        QVERIFY(!KeyedUnarchiver::open(deeper, {QStringLiteral("TestSample")}, {}, &reason));
        QCOMPARE(reason, KeyedArchiveRefusal::TooDeep);
    }

    void everyPrefixOfAnArchiveIsRefusedWithoutCrash()
    {
        const QByteArray good = KeyedArchiver::archiveArray(QList<Sample>{fullSample(), Sample()});
        // Runs from the empty prefix up to all but the last byte. The message carries the length,
        // since without it a failure would not tell which prefix got through.
        for (qsizetype length = 0; length < good.size(); ++length)
            QVERIFY2(!KeyedUnarchiver::unarchiveArray<Sample>(good.left(length)),
                     qPrintable(QString::number(length)));
        // The full data has to be readable, or the refusals above would prove nothing.
        QVERIFY(KeyedUnarchiver::unarchiveArray<Sample>(good));
    }
};

// The class is defined in a source file, so the moc output has to be included below it; without
// that the code Q_OBJECT declares would be missing at link time.
JV_TEST_MAIN(TestKeyedArchive)
#include "tst_keyedarchive.moc"
