// The document model built from the page's snapshots: a document read at its load is kept, and
// a later snapshot that refers to it gets a copy with the form fields' values of that moment; a
// reading that did not arrive whole is never referred to.
#include "browser/Dom.h"
#include "browser/qt/Snapshot.h"

#include <QTest>

namespace {

// One document's reading: a body holding a paragraph and a field.
const char* const kReading =
    R"({"i":"doc.1","h":true,"r":["HTML",[],"block","normal",1,null,[)"
    R"(["BODY",[],"block","normal",1,null,[["P",[],"block","normal",1,null,["Request 42"]],)"
    R"(["INPUT",["name","PNAME","value","Doe"],"inline-block","normal",1,"Doe",[]]]]]]})";

// A snapshot of the page whose one document is unchanged since reading doc.1.
QString referenceTo(const QString& id, const QString& fieldValue)
{
    return QStringLiteral(R"({"u":"http://docline.test/req.cfm","h":true,"i":"%1","k":1,)"
                          R"("v":["%2"],"f":[]})")
        .arg(id, fieldValue);
}

}  // namespace

class TestSnapshot : public QObject {
    Q_OBJECT
private slots:
    void keptReadingIsCopiedForReference_data();
    void keptReadingIsCopiedForReference();
};

void TestSnapshot::keptReadingIsCopiedForReference_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<bool>("complete");
    QTest::newRow("whole reading") << QString::fromUtf8(kReading) << true;
    QTest::newRow("cut short") << QString::fromUtf8(kReading).left(120) << false;
    QTest::newRow("no id") << QString::fromUtf8(kReading).replace("\"doc.1\"", "\"\"") << false;
    QTest::newRow("none") << QString() << false;
}

void TestSnapshot::keptReadingIsCopiedForReference()
{
    QFETCH(QString, reading);
    QFETCH(bool, complete);
    platform::SnapshotModels models;
    if (!reading.isEmpty())
        models.keep(reading);
    const platform::Snapshot first = models.build(referenceTo("doc.1", "Roe"));
    QCOMPARE(first.incomplete, !complete);
    if (!complete) {
        QVERIFY(!first.document);  // the browser reads the page afresh instead
        return;
    }
    QCOMPARE(first.document->url(), QStringLiteral("http://docline.test/req.cfm"));
    QCOMPARE(first.document->all().length(), 4);
    QCOMPARE(first.document->all().namedItem("PNAME")->value(), QStringLiteral("Roe"));
    QCOMPARE(first.documentIds.value(""), QStringLiteral("doc.1"));
    // Each snapshot gets a copy of its own: a change to one is not in the next.
    first.document->all().namedItem("PNAME")->setValue("Changed");
    const platform::Snapshot second = models.build(referenceTo("doc.1", "Poe"));
    QCOMPARE(second.document->all().namedItem("PNAME")->value(), QStringLiteral("Poe"));
    QCOMPARE(first.document->all().namedItem("PNAME")->value(), QStringLiteral("Changed"));
}

QTEST_GUILESS_MAIN(TestSnapshot)
#include "test_snapshot.moc"
