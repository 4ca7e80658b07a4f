// The catalogue picker as a keeper uses it: typing filters the tree to the
// entries named so (by name or spelling) under their locus, the entries are
// ticked by mouse or keyboard, ticks follow the reader's rules (a look of a
// locus unticks the other, a het its allele's look, a combination ticks its
// looks), the words read back to the ticks, and ticks the reader refuses are
// named under the tree in its own words.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeView>

#include <memory>

#include "engine/genetics/catalogue_words.h"
#include "ui/collection/catalogue_picker.h"
#include "window_driver.h"

using clutchcast::BuiltInGeneticsCatalogue;
using clutchcast::CatalogueWordsText;
using clutchcast::ReadCatalogueWords;
using clutchcast::TAnimalClaims;
using clutchcast::ui::TCataloguePicker;
using TMode = clutchcast::ui::TCataloguePicker::TMode;

// The mode is a column in the data tables below, and QTest::addColumn and QFETCH need its type
// known to Qt's meta-type system.
Q_DECLARE_METATYPE(TMode)

namespace {

// The claims as one line per locus, its look, hets and homozygous alleles by
// number: what two values of claims are compared by.
QStringList ClaimLines(const TAnimalClaims& claims)
{
    // Loci and hets keep the order they are held in, so the same two hets the other way round
    // compare as different. As a list of lines, a failed comparison points to the locus that
    // differs.
    QStringList lines;
    for (const auto& words : claims) {
        QString line = QStringLiteral("locus %1: look %2").arg(words.Locus).arg(words.Claim.Look);
        for (const auto& het : words.Claim.Hets) {
            line += QStringLiteral(", het %1 at %2").arg(het.Allele).arg(static_cast<int>(het.Certainty));
        }
        for (const int allele : words.Claim.Homozygous) {
            line += QStringLiteral(", homozygous %1").arg(allele);
        }
        lines.append(line);
    }
    return lines;
}

TAnimalClaims Read(const QString& words)
{
    // Reads with the catalogue the picker is built on, so the locus and allele numbers in
    // ClaimLines mean the same on both sides of a comparison.
    return ReadCatalogueWords(BuiltInGeneticsCatalogue(), words.toStdString(), "the test");
}

}  // namespace

// Each test calls Make for a picker in the mode it needs, acts on it with Click, Press and Type,
// and compares what the tree, the two lines under it and the picker itself then say. Entries are
// named by path, "Locus/Entry", and are looked up in the tree's model as the filter leaves it.
class TestCataloguePicker : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TCataloguePicker> picker_;
    // Watches the model of the picker's tree, so it must go before the picker does; declared after
    // it, it is also destroyed first.
    std::unique_ptr<QAbstractItemModelTester> tester_;

    TCataloguePicker* Make(TMode mode)
    {
        // The assignment below destroys the picker of an earlier call, and its model with it.
        tester_.reset();
        picker_ = std::make_unique<TCataloguePicker>(BuiltInGeneticsCatalogue(), mode, QStringLiteral("cp"));
        picker_->resize(420, 640);
        picker_->show();
        picker_->activateWindow();
        // Without an active window no widget has the focus, and Press and Type fail. This is a
        // warning alone, because the tests that just click can still go on.
        if (!QTest::qWaitForWindowActive(picker_.get())) {
            qWarning("the picker's window did not become active");
        }
        // From here on each change of the model, such as filtering, is checked for consistent rows
        // and signals, and a breach fails the running test.
        tester_ = std::make_unique<QAbstractItemModelTester>(Tree()->model(),
                                                             QAbstractItemModelTester::FailureReportingMode::QtTest);
        return picker_.get();
    }
    // These look the controls up by name at each call, under the "cp" prefix given in Make, so no
    // pointer is left over from a replaced picker.
    QLineEdit* Filter() const { return picker_->findChild<QLineEdit*>(QStringLiteral("cpFilter")); }
    QTreeView* Tree() const { return picker_->findChild<QTreeView*>(QStringLiteral("cpTree")); }
    QString Summary() const { return picker_->findChild<QLabel*>(QStringLiteral("cpSummary"))->text(); }
    QString ProblemLine() const { return picker_->findChild<QLabel*>(QStringLiteral("cpProblem"))->text(); }

    // Every row in the tree's model, as "Locus" or "Locus/Entry".
    QStringList Rows() const
    {
        // Read from the model and not from the view, so entries of closed groups are listed too.
        // Each group comes before its entries, and comparing with an expected list checks the
        // order as well.
        const QAbstractItemModel* model = Tree()->model();
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex group = model->index(row, 0);
            rows.append(group.data().toString());
            for (int child = 0; child < model->rowCount(group); ++child) {
                rows.append(group.data().toString() + QLatin1Char('/') +
                            model->index(child, 0, group).data().toString());
            }
        }
        return rows;
    }
    // The visible group of that name, and its visible entry "Locus/Entry".
    QModelIndex Group(const QString& name) const
    {
        const QAbstractItemModel* model = Tree()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() == name) {
                return model->index(row, 0);
            }
        }
        return {};
    }
    QModelIndex Entry(const QString& path) const
    {
        // Split at the last slash, as a locus may have one in its name: "Motley/Stripe/het Motley"
        // is the entry "het Motley" of the group "Motley/Stripe".
        const QModelIndex group = Group(path.section(QLatin1Char('/'), 0, -2));
        const QAbstractItemModel* model = Tree()->model();
        // The group must be valid: an invalid index stands for the root, and the loop would then
        // search the groups as if they were entries.
        for (int child = 0; group.isValid() && child < model->rowCount(group); ++child) {
            if (model->index(child, 0, group).data().toString() == path.section(QLatin1Char('/'), -1)) {
                return model->index(child, 0, group);
            }
        }
        return {};
    }
    // An entry that is filtered out gives an invalid index, whose empty data reads as 0, unticked.
    bool Checked(const QString& path) const { return Entry(path).data(Qt::CheckStateRole).toInt() == Qt::Checked; }
    // Clicks the entry's check box.
    void Click(const QString& path)
    {
        const QModelIndex index = Entry(path);
        QVERIFY2(index.isValid(), qPrintable(path));
        // An entry in a closed group has no rectangle, and one scrolled out of view has it outside
        // the viewport, so both steps come before visualRect.
        Tree()->expand(index.parent());
        Tree()->scrollTo(index);
        QStyleOptionViewItem option;
        option.initFrom(Tree()->viewport());
        option.rect = Tree()->visualRect(index);
        // Without this feature set the style would not reckon with a check box. Asking the style
        // for its rectangle lets the click hit the box whatever the style's margins and
        // indentation.
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = Tree()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, Tree());
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, box.center());
    }
    // Keys go where the focus is, as a keeper's do.
    static void Press(Qt::Key key)
    {
        QVERIFY(QApplication::focusWidget() != nullptr);
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    static void Type(const QString& text)
    {
        // The focus is asked for again at each letter, since a letter typed in the tree moves it
        // to the filter and the rest must follow there.
        for (const QChar c : text) {
            QVERIFY(QApplication::focusWidget() != nullptr);
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        }
    }

    // The words shown are the value's, and they read back to it.
    void VerifyWordsReadBack()
    {
        // Three steps: the label shows the picker's words, the engine writes the same words for
        // the picker's claims, and reading them gives those claims again. It holds for words the
        // reader accepts, so callers check for a problem first.
        QCOMPARE(Summary(), picker_->Words());
        QCOMPARE(picker_->Words(),
                 QString::fromStdString(CatalogueWordsText(BuiltInGeneticsCatalogue(), picker_->Claims())));
        QCOMPARE(ClaimLines(Read(picker_->Words())), ClaimLines(picker_->Claims()));
    }

private slots:
    void initTestCase() { window_driver::PrepareWindowTests(); }
    void cleanup()
    {
        tester_.reset();
        picker_.reset();
    }

    void filterShowsMatchesUnderTheirLocus_data()
    {
        QTest::addColumn<TMode>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("ultr") << TMode::Looks << "ultr" << QStringList{"Albino", "Albino/Ultra", "Albino/Ultramel"};
        // Neither "Albino" nor "Amel" contains the typed text, so the entry is found by another
        // spelling, and capitals make no difference.
        QTest::newRow("spelling") << TMode::Looks << "AMELAN" << QStringList{"Albino", "Albino/Amel"};
        // A locus named so shows all its entries; a spelling finds another locus.
        QTest::newRow("locus") << TMode::Looks << "albin"
                               << QStringList{"Albino", "Albino/Amel", "Albino/Ultra", "Albino/Ultramel"};
        // One text, two ways in: Anery A matches by its name, Charcoal by a spelling.
        QTest::newRow("locus and spelling")
            << TMode::Looks << "anery" << QStringList{"Anery A", "Anery A/Anery A", "Charcoal", "Charcoal/Charcoal"};
        QTest::newRow("combination") << TMode::Looks << "aval" << QStringList{"Combinations", "Combinations/Avalanche"};
        QTest::newRow("certainty") << TMode::Animal << "66% het hy" << QStringList{"Hypo", "Hypo/66% het Hypo"};
        // "het" and a spelling together: the three hets match, while the look Bloodred, which has
        // no "het", stays out.
        QTest::newRow("het by spelling") << TMode::Animal << "het diff"
                                         << QStringList{"Bloodred", "Bloodred/het Bloodred",
                                                        "Bloodred/66% het Bloodred", "Bloodred/50% het Bloodred"};
        // The text names the locus too, so this is all it offers: the look and the homozygous
        // entry. There is no het, since a single copy of a dominant allele already shows.
        QTest::newRow("dominant") << TMode::Animal << "tesser"
                                  << QStringList{"Tessera", "Tessera/Tessera", "Tessera/homozygous Tessera"};
        // In the Animal mode the same text also brings up "66% het Hypo" and "50% het Hypo".
        QTest::newRow("target has no certainty") << TMode::Target << "het hypo" << QStringList{"Hypo", "Hypo/het Hypo"};
        QTest::newRow("nothing") << TMode::Animal << "sparkle" << QStringList{};
    }
    void filterShowsMatchesUnderTheirLocus()
    {
        QFETCH(TMode, mode);
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        Make(mode);
        // Taken before typing, to show that Escape brings back the whole tree.
        const QStringList all = Rows();
        QCOMPARE(QApplication::focusWidget(), Filter());
        Type(typed);
        QCOMPARE(Rows(), rows);
        for (const QString& row : rows) {
            // A row without a slash is a group. A match in a closed group would be in the model
            // and yet unseen, so each entry's group has to be open.
            QVERIFY2(row.count(QLatin1Char('/')) == 0 || Tree()->isExpanded(Entry(row).parent()), qPrintable(row));
        }
        Press(Qt::Key_Escape);
        QCOMPARE(Filter()->text(), QString());
        QCOMPARE(Rows(), all);
    }

    // What a list of entries ticked (or unticked, when ticked) in turn says.
    void ticksGiveWords_data()
    {
        QTest::addColumn<TMode>("mode");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("problem");
        // Snow alone is Amel with Anery A; with Bloodred added, the three fold into the larger
        // combination and not into "Snow, Bloodred".
        QTest::newRow("looks fold") << TMode::Looks
                                    << QStringList{"Albino/Amel", "Anery A/Anery A", "Bloodred/Bloodred"} << "Avalanche"
                                    << "";
        QTest::newRow("look of two alleles")
            << TMode::Looks << QStringList{"Albino/Ultramel", "Anery A/Anery A"} << "Ultramel, Anery A"
            << "";
        QTest::newRow("one look a locus") << TMode::Looks << QStringList{"Albino/Amel", "Albino/Ultra"} << "Ultra"
                                          << "";
        QTest::newRow("combination ticks its looks")
            << TMode::Looks << QStringList{"Combinations/Snow", "Hypo/Hypo"} << "Snow, Hypo"
            << "";
        // Avalanche ticks Amel, Anery A and Bloodred, and so Snow as well. The second click
        // therefore unticks Snow, taking Amel and Anery A, and Bloodred is left.
        QTest::newRow("combination unticked takes its looks")
            << TMode::Looks << QStringList{"Combinations/Avalanche", "Combinations/Snow"} << "Bloodred"
            << "";
        // Ultra takes Amel's place at the Albino locus, so Snow is no longer complete and Anery A
        // is named by itself.
        QTest::newRow("other look breaks the combination")
            << TMode::Looks << QStringList{"Combinations/Snow", "Albino/Ultra"} << "Ultra, Anery A"
            << "";
        QTest::newRow("combination and a het")
            << TMode::Animal << QStringList{"Combinations/Avalanche", "Hypo/het Hypo"} << "Avalanche, het Hypo"
            << "";
        // Between loci the words do not follow the clicks: Hypo is ticked first and named last.
        // Two hets of one locus do keep the order of their clicks, as the rows with Motley and
        // Stripe show.
        QTest::newRow("normal with claims")
            << TMode::Animal << QStringList{"Hypo/66% het Hypo", "Albino/het Amel"} << "het Amel, 66% het Hypo"
            << "";
        QTest::newRow("other certainty replaces")
            << TMode::Animal << QStringList{"Hypo/66% het Hypo", "Hypo/50% het Hypo"} << "50% het Hypo"
            << "";
        // Showing Hypo takes two copies and a het has one, so the two entries exclude each other.
        QTest::newRow("look replaces its het") << TMode::Animal << QStringList{"Hypo/het Hypo", "Hypo/Hypo"} << "Hypo"
                                               << "";
        QTest::newRow("het replaces its look")
            << TMode::Animal << QStringList{"Combinations/Snow", "Albino/het Amel"} << "Anery A, het Amel"
            << "";
        // Motley with Stripe shows Motley, so an animal showing Motley may carry a hidden Stripe,
        // and the claim is accepted.
        QTest::newRow("hidden under a look")
            << TMode::Animal << QStringList{"Motley/Stripe/Motley", "Motley/Stripe/66% het Stripe"}
            << "Motley, 66% het Stripe"
            << "";
        QTest::newRow("homozygous ticks its look")
            << TMode::Animal << QStringList{"Tessera/homozygous Tessera"} << "Tessera, homozygous Tessera"
            << "";
        // The homozygous claim cannot stand without its look; with both gone nothing is ticked,
        // which reads as "normal".
        QTest::newRow("look unticked takes homozygous")
            << TMode::Animal << QStringList{"Tessera/homozygous Tessera", "Tessera/Tessera"} << "normal"
            << "";
        // The picker allows both ticks and the reader refuses them: one copy of each allele would
        // show Motley, yet no look is ticked.
        QTest::newRow("two hets that show")
            << TMode::Animal << QStringList{"Motley/Stripe/het Motley", "Motley/Stripe/het Stripe"}
            << "het Motley, het Stripe"
            << "impossible words in this animal: het Motley with het Stripe on a normal-looking animal: Motley with "
               "Stripe shows Motley";
        // A normal-looking animal has room for one hidden copy at this locus, and 66% with 66%
        // makes 132%. The pair of 50% hets in setClaimsRoundTrips_data makes exactly 100% and is
        // accepted.
        QTest::newRow("more than one copy")
            << TMode::Animal << QStringList{"Motley/Stripe/66% het Stripe", "Motley/Stripe/66% het Motley"}
            << "66% het Stripe, 66% het Motley"
            << "impossible words in this animal: 66% het Stripe with 66% het Motley on a normal-looking animal: the "
               "claims on Motley/Stripe add up to more than one copy";
        // Showing Amel takes both copies at the locus; an Ultra in place of one would make it
        // Ultramel.
        QTest::newRow("het that would show")
            << TMode::Animal << QStringList{"Albino/Amel", "Albino/het Ultra"} << "Amel, het Ultra"
            << "impossible words in this animal: het Ultra on an animal showing Amel: it would show Ultramel";
        QTest::newRow("target") << TMode::Target << QStringList{"Albino/Amel", "Hypo/het Hypo"} << "Amel, het Hypo"
                                << "";
        QTest::newRow("target of a homozygote")
            << TMode::Target << QStringList{"Tessera/homozygous Tessera", "Albino/Amel"}
            << "Amel, Tessera, homozygous Tessera"
            << "";
        // The same pair as in "two hets that show", but the refusal speaks of the target and names
        // the hets in the order ticked here.
        QTest::newRow("target refused")
            << TMode::Target << QStringList{"Motley/Stripe/het Stripe", "Motley/Stripe/het Motley"}
            << "het Stripe, het Motley"
            << "impossible words in the target: het Stripe with het Motley on a normal-looking animal: Stripe with "
               "Motley shows Motley";
    }
    void ticksGiveWords()
    {
        QFETCH(TMode, mode);
        QFETCH(QStringList, clicks);
        QFETCH(QString, words);
        QFETCH(QString, problem);
        Make(mode);
        // Made after Make, so that it counts the clicks' signals and none from the set-up.
        QSignalSpy changes(picker_.get(), &TCataloguePicker::claimsChanged);
        for (const QString& click : clicks) {
            const bool was = Checked(click);
            Click(click);
            // The clicked entry itself must flip, whatever other entries the reader's rules change
            // along with it.
            QCOMPARE(Checked(click), !was);
        }
        // One signal a click, even where a click changes several entries, as a combination does
        // with its looks.
        QCOMPARE(changes.count(), clicks.size());
        QCOMPARE(picker_->Words(), words);
        QCOMPARE(Summary(), words);
        QCOMPARE(picker_->Problem(), problem);
        QCOMPARE(ProblemLine(), problem);
        if (problem.isEmpty()) {
            VerifyWordsReadBack();
        }
    }

    // By keyboard alone: type, Enter ticks the only match and the next word
    // replaces the typed one; Down goes into the tree, Space ticks, Up from
    // the top comes back, Escape clears the filter.
    void keyboardOnly()
    {
        Make(TMode::Animal);
        QCOMPARE(QApplication::focusWidget(), Filter());
        Type(QStringLiteral("snow"));
        Press(Qt::Key_Return);
        QCOMPARE(picker_->Words(), QStringLiteral("Snow"));
        QVERIFY(Checked(QStringLiteral("Combinations/Snow")));
        Type(QStringLiteral("66% het hypo"));
        // Had the first word stayed in the filter, the text would now be "snow66% het hypo".
        QCOMPARE(Filter()->text(), QStringLiteral("66% het hypo"));
        // Key_Enter is the keypad's key and Key_Return, used above, the main one; either ticks the
        // match.
        Press(Qt::Key_Enter);
        QCOMPARE(picker_->Words(), QStringLiteral("Snow, 66% het Hypo"));

        Type(QStringLiteral("bloodr"));  // the look and three hets
        Press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), Tree());
        QCOMPARE(Tree()->currentIndex().data().toString(), QStringLiteral("Bloodred"));
        Press(Qt::Key_Space);
        // The look joins Snow's two, and the three now read as Avalanche.
        QCOMPARE(picker_->Words(), QStringLiteral("Avalanche, 66% het Hypo"));
        Press(Qt::Key_Down);
        Press(Qt::Key_Space);
        // The next entry down is the plain het. Ticking it unticks the look Bloodred, so Avalanche
        // falls back to Snow.
        QCOMPARE(picker_->Words(), QStringLiteral("Snow, 66% het Hypo, het Bloodred"));
        // Typing in the tree goes on in the filter.
        Type(QStringLiteral("x"));
        QCOMPARE(QApplication::focusWidget(), Filter());
        QCOMPARE(Filter()->text(), QStringLiteral("bloodrx"));
        QCOMPARE(Rows(), QStringList());
        Press(Qt::Key_Backspace);
        Press(Qt::Key_Down);
        Press(Qt::Key_Up);
        // The second Up is needed because the group's own row lies above its first entry; Up
        // leaves the tree from the top row.
        Press(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), Filter());
        Press(Qt::Key_Escape);
        QCOMPARE(Filter()->text(), QString());
        // Without a filter the groups holding a tick are open.
        for (const char* group : {"Combinations", "Albino", "Anery A", "Hypo", "Bloodred"}) {
            QVERIFY2(Tree()->isExpanded(Group(QLatin1String(group))), group);
        }
        QVERIFY(!Tree()->isExpanded(Group(QStringLiteral("Caramel"))));
        VerifyWordsReadBack();
    }

    void setClaimsRoundTrips_data()
    {
        QTest::addColumn<TMode>("mode");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("whole");  // the mode has an entry for every claim given
        // The given words are not in the picker's form: a comma is missing after Motley and the
        // order is mixed. The picker names looks first, then hets, then homozygous alleles, and
        // adds the look Tessera that the homozygous claim implies.
        QTest::newRow("several loci") << TMode::Animal
                                      << "Ultramel, Motley 66% het Stripe, 50% het Hypo, Buf, homozygous Tessera"
                                      << "Ultramel, Motley, Tessera, Buf, 50% het Hypo, 66% het Stripe, "
                                         "homozygous Tessera"
                                      << true;
        // Ultra stays ahead of Amel, and the comparison of ClaimLines would notice a swap.
        QTest::newRow("hets in their order") << TMode::Animal << "50% het Ultra, 50% het Amel"
                                             << "50% het Ultra, 50% het Amel" << true;
        QTest::newRow("target") << TMode::Target << "Avalanche, het Hypo"
                                << "Avalanche, het Hypo" << true;
        // What a mode has no entry for is left out.
        QTest::newRow("looks leave the claims") << TMode::Looks << "Snow, het Hypo, homozygous Tessera"
                                                << "Snow, Tessera" << false;
        // A target has an entry for the plain het alone, so het Lava stays and the 66% claim is
        // dropped. In the row above, homozygous Tessera still leaves its look behind.
        QTest::newRow("target leaves certainties") << TMode::Target << "Amel, 66% het Hypo, het Lava"
                                                   << "Amel, het Lava" << false;
    }
    void setClaimsRoundTrips()
    {
        QFETCH(TMode, mode);
        QFETCH(QString, given);
        QFETCH(QString, words);
        QFETCH(bool, whole);
        Make(mode);
        QSignalSpy changes(picker_.get(), &TCataloguePicker::claimsChanged);
        picker_->SetClaims(Read(given));
        // The claims are set as one change, with one signal however many loci they touch.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(picker_->Words(), words);
        QCOMPARE(picker_->Problem(), QString());
        VerifyWordsReadBack();
        // Where the mode leaves claims out, the picker holds fewer than were given, and the
        // expected words alone tell what should remain.
        if (whole) {
            QCOMPARE(ClaimLines(picker_->Claims()), ClaimLines(Read(given)));
        }
    }

    // An animal with parents: only a proven het; a possible het is hidden,
    // unless ticked, and then named.
    void certaintiesOnlyOnAFounder()
    {
        Make(TMode::Animal);
        Click(QStringLiteral("Hypo/66% het Hypo"));
        // Called with the possible het already ticked: the tick is not dropped silently but kept
        // and refused with a reason.
        picker_->SetCertaintiesAllowed(false);
        QCOMPARE(picker_->Problem(), QStringLiteral("\"66% het Hypo\" is kept only on a founder: on an animal with "
                                                    "parents the chances come from its parents"));
        QCOMPARE(ProblemLine(), picker_->Problem());
        Type(QStringLiteral("het hypo"));
        // The ticked 66% entry stays in view, so the keeper can untick it; the 50% one is hidden.
        QCOMPARE(Rows(), (QStringList{"Hypo", "Hypo/het Hypo", "Hypo/66% het Hypo"}));
        Click(QStringLiteral("Hypo/het Hypo"));
        QCOMPARE(picker_->Words(), QStringLiteral("het Hypo"));
        QCOMPARE(picker_->Problem(), QString());
        Press(Qt::Key_Escape);
        Type(QStringLiteral("het hypo"));
        // The plain het has replaced the 66% tick, so nothing holds that entry in view any more.
        // The filter was emptied and typed again before this look at the rows.
        QCOMPARE(Rows(), (QStringList{"Hypo", "Hypo/het Hypo"}));
        picker_->SetCertaintiesAllowed(true);
        // Both certainties come back under the filter already typed, without another key.
        QCOMPARE(Rows(), (QStringList{"Hypo", "Hypo/het Hypo", "Hypo/66% het Hypo", "Hypo/50% het Hypo"}));
    }
};

QTEST_MAIN(TestCataloguePicker)
#include "tst_catalogue_picker.moc"
