// The window and the command-line companion agree: for the same ticks (in
// the same order) and options, the memo holds exactly the lines the
// companion prints.

#include <QLocale>

#include "cli_runner.h"
#include "engine/cross/trait_boxes.h"
#include "engine/words/trait_words.h"
#include "locales.h"
#include "window_driver.h"

using namespace clutchcast;
using namespace window_driver;

namespace {

// The boxes a word list ticks, in order, as the companion reads it.
QStringList BoxesOf(const QString& words, TParent parent)
{
    // The names come out in the order the words were written. The caller clicks them one by one in
    // that order, and a later box can untick an earlier one, so sorting or merging them here would
    // change the result.
    QStringList names;
    for (const TTraitWord& word : ReadTraitWords(words.toStdString(), "a test row")) {
        names << QString::fromStdString(BoxName({parent, word.Kind, BoxNumberOfTrait(word.Trait)}));
    }
    return names;
}

using clutchcast::test::CliLines;

}  // namespace

// Each row goes through both programs. The window gets the words as clicks on the boxes BoxesOf
// names, while the companion gets the same words unchanged as arguments. A difference in reading
// the words therefore shows up just like a difference in reckoning or formatting.
class TestCliConsistency : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { window_driver::PrepareWindowTests(); }

    void memoMatchesTheCompanion_data()
    {
        QTest::addColumn<QString>("female");
        QTest::addColumn<QString>("male");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("two normal parents") << ""
                                            << "" << QStringList();
        QTest::newRow("Amel het Caramel x Hypo") << "Amel, het Caramel"
                                                 << "Hypo" << QStringList();
        QTest::newRow("only the male") << ""
                                       << "het Amel" << QStringList({"--perc"});
        QTest::newRow("het Butter x het Butter, combos") << "het Butter"
                                                         << "het Butter" << QStringList({"--combos"});
        QTest::newRow("Snow x het Snow, combos, phenotype, perc")
            << "Snow"
            << "het Snow" << QStringList({"--combos", "--phenotype", "--perc"});
        // With three genes het on both sides, a baby het for one gene and not for the other two
        // has a chance of 1/2 x 1/4 x 1/4 = 1/32, or 3.125%. That lies exactly between 3.12 and
        // 3.13, so both programs must round a tie the same way.
        QTest::newRow("halfway percentages") << "het Amel, het Anery A, het Charcoal"
                                             << "het Amel, het Anery A, het Charcoal" << QStringList({"--perc"});
        QTest::newRow("Pewter and Ghost, phenotype") << "Pewter, het Ghost"
                                                     << "Ghost, het Opal, Stripe" << QStringList({"--phenotype"});
        QTest::newRow("a later word unticks an earlier one") << "Snow, het Amel, Blizzard"
                                                             << "het Amber, Caramel" << QStringList({"--combos"});
        QTest::newRow("five hets each side")
            << "het Amel, het Anery A, het Charcoal, het Stripe, het Motley"
            << "het Caramel, het Hypo, het Lavender, het Bloodred, Amel" << QStringList({"--perc"});
    }
    void memoMatchesTheCompanion()
    {
        QFETCH(QString, female);
        QFETCH(QString, male);
        QFETCH(QStringList, options);

        // A new window for each row means no ticks or chosen items carry over from the row before.
        TfrmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ClickBoxes(window, BoxesOf(female, TParent::Female) + BoxesOf(male, TParent::Male));
        // Item 1 is the second entry of its group. Without the option the group is left as a new
        // window has it, just as the companion is run without the switch.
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

    // Both take the separator from the C library, whatever Qt's tables say.
    void percentagesAgreeInEveryLocale_data()
    {
        // The first column names the locale for LC_ALL and the companion, the second is Qt's own
        // default. The two are set apart on purpose, so a memo that formatted through QLocale
        // would show the wrong separator.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QLocale>("qtLocale");
        QTest::addColumn<QString>("normal");
        // Qt's Persian separator is U+066B; the C library's is a full stop.
        QTest::newRow("Persian") << "fa_IR.UTF-8" << QLocale(QLocale::Persian, QLocale::Iran) << "56.25%  normal ";
        QTest::newRow("German") << "de_DE.UTF-8" << QLocale(QLocale::English, QLocale::UnitedStates)
                                << "56,25%  normal ";
        QTest::newRow("C") << "C" << QLocale(QLocale::German, QLocale::Germany) << "56.25%  normal ";
    }
    void percentagesAgreeInEveryLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QLocale, qtLocale);
        QFETCH(QString, normal);
        // QSKIP leaves out this data row only; the other locales still run.
        if (!clutchcast::testing::LocaleAvailable(qPrintable(locale))) {
            QSKIP("locale not generated (scripts/install-deps.sh makes it)");
        }
        const TEnvironmentOverride numeric({{"LC_ALL", qPrintable(locale)}});
        QLocale::setDefault(qtLocale);
        TfrmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ClickItem(window, QStringLiteral("rgResult2"), 1);
        ClickItem(window, QStringLiteral("rgResult4"), 1);
        ClickBoxes(window, {"cbHetFemale1", "cbHetFemale2", "cbHetMale1", "cbHetMale2"});
        const QStringList memo = MemoLines(window);
        // Qt's default goes back before the comparisons, because a failing QCOMPARE returns at
        // once and would leave it set for the next row.
        QLocale::setDefault(QLocale::c());
        // Two genes het on both sides give 3/4 x 3/4 = 9/16 normal looking babies, which is
        // 56.25%. With a memo that is too short, value(3) yields an empty string, so the row fails
        // instead of crashing.
        QCOMPARE(memo.value(3), normal);
        const QStringList args = {"--female",   "het Amel, het Anery A", "--male", "het Amel, het Anery A", "--perc",
                                  "--phenotype"};
        QCOMPARE(memo, CliLines(args, locale));
    }
};

QTEST_MAIN(TestCliConsistency)
#include "tst_cli_consistency.moc"
