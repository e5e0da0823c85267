// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The deterministic main of every test binary: a fixed time zone with DST (Europe/Berlin),
// the en_US locale, a fixed hash seed, the offscreen platform and temporary XDG folders, so
// that no test depends on the machine or touches the developer's own files.

#include <QtTest>

#if defined(QT_WIDGETS_LIB)
#include <QApplication>
#define JV_TEST_APPLICATION QApplication
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
#define JV_TEST_APPLICATION QGuiApplication
#else
#include <QCoreApplication>
#define JV_TEST_APPLICATION QCoreApplication
#endif

namespace jv::test {

// Sets the environment before the application object exists. Returns the temporary home
// folder; it is removed when the process ends.
QString prepareEnvironment();

// Called once the application object exists.
void prepareApplication();

// The fixture folder of the source tree (tests/data).
QString dataPath(const QString &relative);

// A menu entry's or button's text as it reads, without its mnemonic marks ("&Delete" and
// "Delete" are the same entry; "Tom && Jerry" reads "Tom & Jerry").
QString plainText(const QString &text);

} // namespace jv::test

#define JV_TEST_MAIN(TestObject)                                                                   \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        jv::test::prepareEnvironment();                                                            \
        JV_TEST_APPLICATION app(argc, argv);                                                       \
        jv::test::prepareApplication();                                                            \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
