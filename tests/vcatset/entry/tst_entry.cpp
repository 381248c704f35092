#include "MessageServiceTest.h"
#include "PackageTest.h"
#include "PluginTest.h"
#include "RefDirectTest.h"
#include "ShowFormTest.h"

#include <QApplication>
#include <QTest>

// The message service test runs first: it needs a process where nothing installed one yet.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    int failed = 0;
    MessageServiceTest messages;
    failed += QTest::qExec(&messages, argc, argv);
    RefDirectTest refDirect;
    failed += QTest::qExec(&refDirect, argc, argv);
    ShowFormTest showForm;
    failed += QTest::qExec(&showForm, argc, argv);
    PluginTest plugin;
    failed += QTest::qExec(&plugin, argc, argv);
    PackageTest package;
    failed += QTest::qExec(&package, argc, argv);
    return failed;
}
