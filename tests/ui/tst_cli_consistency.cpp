// The window and the command-line companion agree: for the same ticks (in
// the same order) and options, the memo holds exactly the lines the
// companion prints.

#include <QLocale>

#include "engine/trait_boxes.h"
#include "cli_runner.h"
#include "window_driver.h"

using namespace clutchcast;
using namespace window_driver;

namespace {

// The boxes a word list ticks, in order, as the companion reads it.
QStringList BoxesOf(const QString& words, TParent parent)
{
    QStringList names;
    if (words.trimmed().isEmpty()) {
        return names;
    }
    for (const QString& word : words.split(QLatin1Char(','))) {
        const std::optional<TBoxId> box = ParseTraitWord(word.toStdString(), parent);
        if (!box) {
            qFatal("bad trait word in a test row: %s", qPrintable(word));
        }
        names << QString::fromStdString(BoxName(*box));
    }
    return names;
}

using clutchcast::test::CliLines;

}  // namespace

class TestCliConsistency : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        window_driver::PrepareWindowTests();
    }

    void memoMatchesTheCompanion_data()
    {
        QTest::addColumn<QString>("female");
        QTest::addColumn<QString>("male");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("two normal parents") << "" << "" << QStringList();
        QTest::newRow("Amel het Caramel x Hypo") << "Amel, het Caramel" << "Hypo" << QStringList();
        QTest::newRow("only the male") << "" << "het Amel" << QStringList({"--perc"});
        QTest::newRow("het Butter x het Butter, combos")
            << "het Butter" << "het Butter" << QStringList({"--combos"});
        QTest::newRow("Snow x het Snow, combos, phenotype, perc")
            << "Snow" << "het Snow" << QStringList({"--combos", "--phenotype", "--perc"});
        QTest::newRow("halfway percentages")
            << "het Amel, het Anery A, het Charcoal" << "het Amel, het Anery A, het Charcoal"
            << QStringList({"--perc"});
        QTest::newRow("Pewter and Ghost, phenotype")
            << "Pewter, het Ghost" << "Ghost, het Opal, Stripe" << QStringList({"--phenotype"});
        QTest::newRow("a later word unticks an earlier one")
            << "Snow, het Amel, Blizzard" << "het Amber, Caramel" << QStringList({"--combos"});
        QTest::newRow("five hets each side")
            << "het Amel, het Anery A, het Charcoal, het Stripe, het Motley"
            << "het Caramel, het Hypo, het Lavender, het Bloodred, Amel" << QStringList({"--perc"});
    }
    void memoMatchesTheCompanion()
    {
        QFETCH(QString, female);
        QFETCH(QString, male);
        QFETCH(QStringList, options);

        TfrmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ClickBoxes(window, BoxesOf(female, TParent::Female) + BoxesOf(male, TParent::Male));
        if (options.contains(QStringLiteral("--perc"))) {
            ClickItem(window, QStringLiteral("rgResult2"), 1);
        }
        if (options.contains(QStringLiteral("--combos"))) {
            ClickItem(window, QStringLiteral("rgResult3"), 1);
        }
        if (options.contains(QStringLiteral("--phenotype"))) {
            ClickItem(window, QStringLiteral("rgResult4"), 1);
        }
        const QStringList args = QStringList({"--female", female, "--male", male}) + options;
        QCOMPARE(MemoLines(window), CliLines(args));
    }
};

QTEST_MAIN(TestCliConsistency)
#include "tst_cli_consistency.moc"
