// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/HotKeyCenter.h"
#include "app/HotKeyCombination.h"
#include "app/HotKeyRegistry.h"
#include "platform/Defaults.h"
#include "testmain/TestMain.h"

#include <QTest>

using namespace jv;
using namespace jv::HotKeyCombinations;

// The stored shortcuts turned into X key grabs, and the refusal where grabs are impossible.
class TestHotKey : public QObject
{
    Q_OBJECT

private slots:
    // Rows with false expect no combination at all. Their two zeros only fill the columns and are
    // not compared.
    void fromStored_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<quint16>("modifiers");

        // An invalid QVariant leaves its entry out of the map, while 0 is stored as a value. That
        // keeps "no modifiers" and "missing modifiers" apart as two different inputs.
        const auto shortcut = [](QVariant key, QVariant flags) {
            QVariantMap map;
            if (key.isValid())
                map.insert(QStringLiteral("keyCode"), key);
            if (flags.isValid())
                map.insert(QStringLiteral("modifierFlags"), flags);
            return QVariant(map);
        };
        const qlonglong ctrlAlt = qlonglong(Qt::ControlModifier | Qt::AltModifier);
        // Qt numbers letter keys by their capitals, whereas the key symbol expected here is the
        // small letter, so J has to become 'j'.
        QTest::newRow("ctrl+alt+j") << shortcut(qlonglong(Qt::Key_J), ctrlAlt) << true
                                    << quint32('j') << quint16(kControl | kMod1);
        // Function keys count up from F1 at 0xffbe in X, so F5 is 0xffc2 and F8, used below, is
        // 0xffc5. Meta is expected as kMod4.
        QTest::newRow("shift+meta+f5")
            << shortcut(qlonglong(Qt::Key_F5), qlonglong(Qt::ShiftModifier | Qt::MetaModifier))
            << true << quint32(0xffc2) << quint16(kShift | kMod4);
        QTest::newRow("digit") << shortcut(qlonglong(Qt::Key_7), ctrlAlt) << true << quint32('7')
                               << quint16(kControl | kMod1);
        // A function key types no text, so it is accepted without modifiers, unlike the letters
        // and the space bar below.
        QTest::newRow("f8 alone") << shortcut(qlonglong(Qt::Key_F8), 0) << true << quint32(0xffc5)
                                  << quint16(0);
        // A bare key would be taken from every program on the desktop.
        QTest::newRow("space no modifiers")
            << shortcut(qlonglong(Qt::Key_Space), 0) << false << quint32(0) << quint16(0);
        QTest::newRow("q no modifiers")
            << shortcut(qlonglong(Qt::Key_Q), 0) << false << quint32(0) << quint16(0);
        // Shift alone is not enough for a letter, since Shift+Q is how a capital Q is typed.
        QTest::newRow("shift only") << shortcut(qlonglong(Qt::Key_Q), qlonglong(Qt::ShiftModifier))
                                    << false << quint32(0) << quint16(0);
        QTest::newRow("super+q") << shortcut(qlonglong(Qt::Key_Q), qlonglong(Qt::MetaModifier))
                                 << true << quint32('q') << quint16(kMod4);
        QTest::newRow("missing modifiers")
            << shortcut(qlonglong(Qt::Key_J), QVariant()) << false << quint32(0) << quint16(0);
        QTest::newRow("missing key")
            << shortcut(QVariant(), ctrlAlt) << false << quint32(0) << quint16(0);
        // The key has to be stored as a number; a text is refused rather than looked up by its
        // letter.
        QTest::newRow("key as text")
            << shortcut(QStringLiteral("J"), ctrlAlt) << false << quint32(0) << quint16(0);
        // A key that has no symbol to grab gives no combination, even with modifiers that would be
        // enough.
        QTest::newRow("no symbol")
            << shortcut(qlonglong(Qt::Key_VolumeUp), ctrlAlt) << false << quint32(0) << quint16(0);
        QTest::newRow("not a dictionary")
            << QVariant(QStringLiteral("ctrl+j")) << false << quint32(0) << quint16(0);
        QTest::newRow("absent") << QVariant() << false << quint32(0) << quint16(0);
    }

    void fromStored()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, valid);
        QFETCH(quint32, keysym);
        QFETCH(quint16, modifiers);
        const std::optional<HotKeyCombination> combination = HotKeyCombinations::fromStored(stored);
        QCOMPARE(combination.has_value(), valid);
        // The combination is read only where one is expected. The extra parentheses keep the macro
        // from splitting the braces at their comma.
        if (valid)
            QCOMPARE(*combination, (HotKeyCombination{keysym, modifiers}));
    }

    // Caps Lock and Num Lock must not stop the hot key: all four states are grabbed, and a
    // press is compared without them.
    void lockVariants()
    {
        // X matches a grab against the exact modifier state, so each lock state needs a grab of
        // its own. The list is compared in order: none, Caps Lock, Num Lock, both. withoutLocks()
        // goes the other way and brings a press back to the base.
        const quint16 base = kControl | kMod1;
        QCOMPARE(grabbedMasks(base),
                 (QList<quint16>{base, quint16(base | kLock), quint16(base | kMod2),
                                 quint16(base | kLock | kMod2)}));
        QCOMPARE(withoutLocks(quint16(base | kLock | kMod2)), base);
    }

    // Offscreen (as on Wayland) the desktop refuses grabs: nothing is registered and nothing
    // fails.
    void refusedWithoutX11()
    {
        // The test depends on a platform without X grabs, so this is checked first.
        QVERIFY(!HotKeyCenter::isAvailable());
        QVERIFY(!HotKeyCenter::shared().registerHotKey(QStringLiteral("Jorvane3"),
                                                       HotKeyCombination{'j', kControl}));
        QVERIFY(!HotKeyCenter::shared().isRegistered(QStringLiteral("Jorvane3")));

        Defaults::standard().setValue(
            QStringLiteral("shortcut2"),
            QVariantMap{{QStringLiteral("keyCode"), qlonglong(Qt::Key_N)},
                        {QStringLiteral("modifierFlags"), qlonglong(Qt::ControlModifier)}});
        HotKeyRegistry &registry = HotKeyRegistry::shared();
        // Drops what the registry may hold for shortcut 2, so that the next call reads the value
        // just stored.
        registry.clearKeyCombo(2);
        QVERIFY(registry.keyCombo(2).has_value());
        // The combination is present and well formed, so only the refused grab can keep it from
        // being registered.
        registry.registerAddTaskHotKey();
        QVERIFY(!registry.isRegistered(2));
        // A removed shortcut leaves no combination after the cache is cleared.
        Defaults::standard().removeObjectForKey(QStringLiteral("shortcut2"));
        // Removing the stored value does not change the answer yet, because the registry still
        // returns the combination it keeps. Only clearKeyCombo() makes it read the settings again,
        // so it has to follow each change of a shortcut.
        QVERIFY(registry.keyCombo(2).has_value());
        registry.clearKeyCombo(2);
        QVERIFY(!registry.keyCombo(2).has_value());
    }
};

JV_TEST_MAIN(TestHotKey)
#include "tst_hotkey.moc"
