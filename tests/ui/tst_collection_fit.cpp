// The collection window as a keeper meets it on a laptop, by keyboard: Tab
// goes through a dialog's fields in the order they are filled, a chosen dam
// stays chosen, refusals stand out, every column is in view, removing a
// parent offers to mark it sold or deceased, and a founder's het reads as
// the seller's claim. Each test works on a real collection file in its own
// temporary folder.

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>

#include <memory>
#include <set>

#include "collection_driver.h"
#include "store/collection_store.h"
#include "store/record_words.h"
#include "ui/collection/animal_table_model.h"
#include "ui/collection/collection_widgets.h"
#include "ui/collection/collection_window.h"
#include "ui/controls/user_prompts.h"
#include "window_driver.h"

using namespace collection_driver;
using clutchcast::TAnimal;
using clutchcast::TClutch;
using clutchcast::TCollectionStore;
using clutchcast::TSex;
using clutchcast::ui::TfrmCollection;

namespace {

// Genes of the catalogue the records speak in.
const int kAmel = clutchcast::RecordCatalogue().GeneOf(clutchcast::RecordCatalogue().FindLocus("Albino"), 1);
// Looked up by locus name during static initialisation, so the records below never depend on how
// the catalogue happens to number its genes.
const int kHypo = clutchcast::RecordCatalogue().GeneOf(clutchcast::RecordCatalogue().FindLocus("Hypo"), 1);

// The field that has the focus, named as a keeper would see it: the inner
// line edit of a picker or a spin box as the picker.
QString FocusedField()
{
    // No widget of this application has the focus while its windows are inactive; an empty name
    // stands for that case.
    const QWidget* widget = QApplication::focusWidget();
    if (widget == nullptr) {
        return {};
    }
    // Only a widget without a name of its own is replaced by its parent, and only inside a combo
    // box or a spin box. QAbstractSpinBox is the common base, so date and time editors are covered
    // as well.
    if (widget->objectName().isEmpty() && widget->parentWidget() != nullptr &&
        (qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr ||
         qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) != nullptr)) {
        widget = widget->parentWidget();
    }
    // The standard buttons of a dialog's button box carry no object name, so they are told apart
    // by their text. The mnemonic marker goes, and "&OK" reads "OK" in the expected lists.
    if (const auto* button = qobject_cast<const QPushButton*>(widget);
        button != nullptr && widget->objectName().isEmpty()) {
        return button->text().remove(QLatin1Char('&'));
    }
    return widget->objectName();
}

// Tab from the first field until the focus comes back to it; each field
// once, runs of one group as one.
QStringList TabThrough(QDialog* dialog, QWidget* first)
{
    // Keyboard focus takes effect only in an active window, so the walk waits for activation. If
    // that fails, the reason comes back as the only entry and shows up in the caller's failed
    // comparison.
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog)) {
        return {QStringLiteral("the dialog never became active")};
    }
    first->setFocus(Qt::TabFocusReason);
    QStringList fields{FocusedField()};
    // The bound of 100 presses ends the walk even when the focus never gets back to where it
    // began.
    for (int press = 0; press < 100; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString field = FocusedField();
        // Names are compared, not widgets, so the first field has to be a single tab stop: a
        // second stop under the same name would end the walk at once.
        if (field == fields.first()) {
            break;
        }
        // Neighbouring stops with one name are folded together. The focus sequence edName, cmbSex,
        // cmbSex, OK gives edName, cmbSex, OK.
        if (field != fields.last()) {
            fields << field;
        }
    }
    return fields;
}

}  // namespace

// Qt Test runs all the tests on one object of this class, so init builds a new folder, file,
// window and family before each of them and cleanup takes them down. The prompt handlers are
// installed once and talk to the tests through questions_, choices_ and choice_.
class TestCollectionFit : public QObject {
    Q_OBJECT

private:
    // Declared ahead of the window, so that even plain destruction, which runs in reverse order,
    // drops the window first and the folder last.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<window_driver::TEnvironmentOverride> dataHome_;
    std::unique_ptr<TfrmCollection> window_;
    QString file_;
    // Yes-or-no questions and questions with choices land in this one list, in the order they were
    // asked.
    QStringList questions_;
    QStringList choices_;
    // The index into the offered choices that the next prompt gets as its answer; -1 is Cancel.
    int choice_ = -1;

    // Peach, bought in as "het Amel", and Bolt as "het Hypo", founders;
    // Pip2, their daughter, proven het Hypo by a test; a clutch of the pair.
    void AddFamily()
    {
        // A second store on the file the window already has open. The Reload at the end brings
        // these records into the window.
        TCollectionStore store(file_.toStdString());
        TAnimal peach = Animal("Peach", TSex::Female);
        peach.Hatched = 2019;
        peach.Hets = {{kAmel, clutchcast::THetCertainty::Certain}};
        // The id handed out by the store is kept, because Pip2 and the clutch name their parents
        // by id.
        peach.Id = store.AddAnimal(peach);
        TAnimal bolt = Animal("Bolt", TSex::Male);
        bolt.Hatched = 2019;
        bolt.Hets = {{kHypo, clutchcast::THetCertainty::Certain}};
        bolt.Id = store.AddAnimal(bolt);
        TAnimal pip = Animal("Pip2", TSex::Female, peach.Id, bolt.Id);
        // Amel is left unsaid for Pip2, so her chance of it has to be reckoned from Peach, while
        // Hypo is entered as certain.
        pip.Hets = {{kHypo, clutchcast::THetCertainty::Certain}};
        store.AddAnimal(pip);
        TClutch clutch;
        clutch.Dam = peach.Id;
        clutch.Sire = bolt.Id;
        // The question about removing Peach quotes this date. The clutch is given no babies, so no
        // counts of looks come with it.
        clutch.Laid = "2024-05-01";
        store.RecordClutch(clutch);
        window_->Reload();
    }
    // The Animals table's text of an animal's column, its chances reckoned.
    QString Cell(const QString& name, int column) const { return AnimalRow(window_.get(), name).value(column); }

private slots:
    void initTestCase()
    {
        window_driver::PrepareWindowTests();
        // Every yes-or-no question is answered yes without a dialog, and its text is kept for the
        // test to compare.
        clutchcast::ui::SetQuestionAsker([this](QWidget*, const QString& question) {
            questions_ << question;
            return true;
        });
        // choice_ is read at the moment of asking, so a test has to set it before it triggers the
        // action.
        clutchcast::ui::SetChoiceAsker([this](QWidget*, const QString& question, const QStringList& choices) {
            questions_ << question;
            choices_ = choices;
            return choice_;
        });
        // Messages are swallowed, as a modal box with nobody to close it would hold up the run.
        clutchcast::ui::SetMessageShower([](QWidget*, clutchcast::ui::TMessageKind, const QString&) {});
    }

    // The recorded prompts are reset here because they would otherwise carry over from the test
    // before. A QVERIFY that fails in init keeps the test itself from running.
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        dataHome_ = UseFolder(*folder_);
        file_ = folder_->filePath(QStringLiteral("collection.sqlite"));
        questions_.clear();
        choices_.clear();
        choice_ = -1;
        window_ = std::make_unique<TfrmCollection>(nullptr, ".");
        QVERIFY(window_->OpenFile(file_));
        window_->show();
        AddFamily();
    }

    void cleanup()
    {
        // The window goes before the folder, since it has the collection file open and
        // QTemporaryDir deletes its directory when destroyed.
        window_.reset();
        dataHome_.reset();
        folder_.reset();
    }

    void tabGoesThroughTheFieldsInTheOrderAKeeperFillsThem()
    {
        // A QCOMPARE that fails inside the lambda returns from the lambda, not from the whole
        // test.
        WithDialog(Action(window_.get(), "actNewAnimal"), [](QDialog* dialog) {
            const QStringList fields = TabThrough(dialog, In<QWidget>(dialog, QStringLiteral("edName")));
            // The list is complete from the name to Cancel, so a field added to the dialog needs
            // its place here too. The looks picker counts as two stops, its filter and its tree.
            QCOMPARE(fields, QStringList({"edName", "cmbSex", "cpLooksFilter", "cpLooksTree", "cmbDam", "cmbSire",
                                          "seHatched", "cmbStatus", "mmNotes", "OK", "Cancel"}));
        });
        // An animal with parents: the same picker, offering proven claims only.
        window_->SelectAnimal(IdOf(window_.get(), "Pip2"));
        WithDialog(Action(window_.get(), "actEditAnimal"), [](QDialog* dialog) {
            const QStringList fields = TabThrough(dialog, In<QWidget>(dialog, QStringLiteral("edName")));
            QCOMPARE(fields, QStringList({"edName", "cmbSex", "cpLooksFilter", "cpLooksTree", "cmbDam", "cmbSire",
                                          "seHatched", "cmbStatus", "mmNotes", "OK", "Cancel"}));
        });
        WithDialog(Action(window_.get(), "actRecordClutch"), [](QDialog* dialog) {
            const QStringList fields = TabThrough(dialog, In<QWidget>(dialog, QStringLiteral("cmbDam")));
            // Only the first eight stops are fixed one by one; for the rest of the dialog the
            // checks below ask for relative order, and other fields may lie between.
            QCOMPARE(fields.mid(0, 8), QStringList({"cmbDam", "cmbSire", "edLaid", "seEggs", "seCount",
                                                    "cpBabyLooksFilter", "cpBabyLooksTree", "btnAddBabies"}));
            QVERIFY2(fields.indexOf(QStringLiteral("tvBabies")) < fields.indexOf(QStringLiteral("btnAddKept")),
                     qPrintable(fields.join(QLatin1Char(' '))));
            QVERIFY2(fields.indexOf(QStringLiteral("btnAddKept")) < fields.indexOf(QStringLiteral("OK")),
                     qPrintable(fields.join(QLatin1Char(' '))));
        });
    }

    void aDamChosenFromItsListStaysAndTheKeysGoOnToTheSire()
    {
        WithDialog(Action(window_.get(), "actNewAnimal"), [](QDialog* dialog) {
            auto* dam = In<QComboBox>(dialog, QStringLiteral("cmbDam"));
            auto* sire = In<QComboBox>(dialog, QStringLiteral("cmbSire"));
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            dam->setFocus(Qt::TabFocusReason);
            // The letters go to the combo box's inner line edit, whose completer opens the list;
            // "pea" in lower case has to find Peach.
            QTest::keyClicks(dam->lineEdit(), QStringLiteral("pea"));
            QWidget* list = dam->completer()->popup();
            QTRY_VERIFY(list->isVisible());
            // The list opens below the dam and leaves the sire in view.
            const QRect listArea(list->mapToGlobal(QPoint(0, 0)), list->size());
            // The list is a window of its own, so both rectangles are put in screen coordinates
            // before they are compared.
            const QRect sireArea(sire->mapToGlobal(QPoint(0, 0)), sire->size());
            QVERIFY(!listArea.intersects(sireArea));
            // Down highlights the first match and Return accepts it, both sent to the list itself.
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
            // No Tab is pressed here: accepting the dam must by itself move the focus on to the
            // sire.
            QTRY_VERIFY(sire->hasFocus());
            // The text goes to whatever has the focus. Had the focus slipped back to the dam,
            // "Bolt" would land there and the next comparison would fail.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Bolt"));
            QCOMPARE(dam->currentText(), QStringLiteral("Peach"));
            QCOMPARE(sire->currentText(), QStringLiteral("Bolt"));
        });
    }

    void aRefusalStandsOutWithAWarningIcon()
    {
        WithDialog(Action(window_.get(), "actNewAnimal"), [](QDialog* dialog) {
            // Nothing has been filled in, not even a name, so OK must be refused and the dialog
            // must stay open.
            PressOk(dialog);
            QVERIFY(dialog->isVisible());
            QVERIFY(!ErrorText(dialog).isEmpty());
            auto* label = In<clutchcast::ui::TRefusalLabel>(dialog, QStringLiteral("lbError"));
            QVERIFY(!label->Icon().isNull());
            // The window's own text colour, not a pale highlight.
            QCOMPARE(label->foregroundRole(), QPalette::WindowText);
            // The icon is drawn, left of the text.
            QVERIFY(label->contentsMargins().left() >= 16);
            // The label is rendered to an image and the 16 by 16 pixels at its top left are
            // sampled. Bare background would give a single colour, so more than three different
            // ones mean that something is drawn there. The height is capped so that a label lower
            // than 16 pixels is not read past its edge.
            const QImage image = label->grab().toImage();
            std::set<QRgb> colours;
            for (int y = 0; y < std::min(image.height(), 16); ++y) {
                for (int x = 0; x < 16; ++x) {
                    colours.insert(image.pixel(x, y));
                }
            }
            QVERIFY2(colours.size() > 3, "no icon drawn beside the refusal");
        });
    }

    void everyColumnIsInViewAtALaptopsWidth_data()
    {
        // Each row names a table view and the tab it sits on; the two pairing tables share tab 3.
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("tab");
        QTest::newRow("animals") << "tvAnimals" << 0;
        QTest::newRow("direct pairings") << "tvPairings" << 3;
        QTest::newRow("two generations") << "tvPlans" << 3;
    }

    void everyColumnIsInViewAtALaptopsWidth()
    {
        QFETCH(QString, table);
        QFETCH(int, tab);
        window_->resize(1366, 700);
        In<QTabWidget>(window_.get(), QStringLiteral("tabs"))->setCurrentIndex(tab);
        auto* view = In<QTableView>(window_.get(), table);
        // The page has to be shown before its header is measured, so the check waits for the view.
        QTRY_VERIFY(view->isVisible());
        QHeaderView* header = view->horizontalHeader();
        // With the header scrolled sideways, the positions below would be shifted to the left and
        // a column hidden on that side could pass.
        QCOMPARE(header->offset(), 0);
        for (int column = 0; column < header->count(); ++column) {
            // The right edge of each column has to lie within the viewport: one that starts at
            // 1200 and is 100 wide needs a viewport of at least 1300.
            QVERIFY2(header->sectionViewportPosition(column) + header->sectionSize(column) <= view->viewport()->width(),
                     qPrintable(QStringLiteral("column %1 is out of view").arg(column)));
            // Fitting must not be bought by squeezing, so each column stays at least as wide as
            // its own heading text.
            QVERIFY(header->sectionSize(column) >= header->fontMetrics().horizontalAdvance(
                                                       view->model()->headerData(column, Qt::Horizontal).toString()));
        }
    }

    void aCutCellShowsItsWholeTextAsItsTooltip()
    {
        const QString name = QStringLiteral("Peach of the Eastern Hills Snake Farm");
        {
            // EditAnimal is given the changed record together with the one that was read. The
            // block closes this store before the window reloads.
            TCollectionStore store(file_.toStdString());
            TAnimal peach = *store.FindAnimal("Peach");
            TAnimal renamed = peach;
            renamed.Name = name.toStdString();
            store.EditAnimal(renamed, peach);
        }
        window_->Reload();
        window_->resize(900, 600);
        auto* view = In<QTableView>(window_.get(), QStringLiteral("tvAnimals"));
        QTRY_VERIFY(view->isVisible());
        QModelIndex cell;
        // The row is found by its text, so the test does not lean on the table's sort order.
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (view->model()->index(row, 0).data().toString() == name) {
                cell = view->model()->index(row, 0);
            }
        }
        QVERIFY(cell.isValid());
        const QRect area = view->visualRect(cell);
        // The tooltip check means something only if the name really is too wide for its cell at
        // this window size.
        QVERIFY(view->fontMetrics().horizontalAdvance(name) > area.width());  // cut
        // Item views answer tooltip events on their viewport, so the event is sent there, with the
        // cell's centre in viewport and in screen coordinates.
        QHelpEvent help(QEvent::ToolTip, area.center(), view->viewport()->mapToGlobal(area.center()));
        QApplication::sendEvent(view->viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), name);
        // A cell that is whole has no tooltip of its own.
        const QModelIndex sex = cell.siblingAtColumn(clutchcast::ui::TAnimalTableModel::Sex);
        const QRect sexArea = view->visualRect(sex);
        QHelpEvent whole(QEvent::ToolTip, sexArea.center(), view->viewport()->mapToGlobal(sexArea.center()));
        QApplication::sendEvent(view->viewport(), &whole);
        // Qt hides a tooltip after a short delay, so the check polls and accepts either an empty
        // text or a tip no longer visible.
        QTRY_VERIFY(QToolTip::text().isEmpty() || !QToolTip::isVisible());
    }

    void removingAParentNamesItsRecordsAndOffersToMarkItInstead()
    {
        // This store reads the file directly, so the checks below see what was saved and not
        // merely what the window shows.
        TCollectionStore store(file_.toStdString());
        window_->SelectAnimal(IdOf(window_.get(), "Peach"));
        choice_ = -1;  // Cancel
        Action(window_.get(), "actRemoveAnimal")->trigger();
        // A single prompt covers both the warning and the offer, and after Cancel nothing more is
        // asked.
        QCOMPARE(questions_.size(), 1);
        QVERIFY2(questions_.last().contains(QStringLiteral("1 baby (Pip2)")), qPrintable(questions_.last()));
        QVERIFY2(questions_.last().contains(QStringLiteral("1 clutch (Peach \u00d7 Bolt, 2024-05-01)")),
                 qPrintable(questions_.last()));
        QCOMPARE(choices_, QStringList({"Mark sold", "Mark deceased"}));
        QCOMPARE(store.FindAnimal("Peach")->Status, clutchcast::TStatus::Active);

        choice_ = 1;  // Mark deceased
        // Selected again before each attempt, so the test does not depend on what stays selected
        // after a change.
        window_->SelectAnimal(IdOf(window_.get(), "Peach"));
        Action(window_.get(), "actRemoveAnimal")->trigger();
        QCOMPARE(store.FindAnimal("Peach")->Status, clutchcast::TStatus::Deceased);
        // Once deceased, only the other mark is offered.
        window_->SelectAnimal(IdOf(window_.get(), "Peach"));
        // The index counts within the list offered this time, which has shrunk to one entry, so 0
        // is "Mark sold".
        choice_ = 0;
        Action(window_.get(), "actRemoveAnimal")->trigger();
        QCOMPARE(choices_, QStringList({"Mark sold"}));
        QCOMPARE(store.FindAnimal("Peach")->Status, clutchcast::TStatus::Sold);

        // An animal that is nobody's parent is asked about and removed.
        window_->SelectAnimal(IdOf(window_.get(), "Pip2"));
        Action(window_.get(), "actRemoveAnimal")->trigger();
        QCOMPARE(questions_.last(), QStringLiteral("Remove \u201cPip2\u201d from the collection?"));
        QVERIFY(!store.FindAnimal("Pip2"));
    }

    void aFoundersHetReadsAsClaimedAndAProvenOneAsProven()
    {
        using clutchcast::ui::TAnimalTableModel;
        QCOMPARE(Cell(QStringLiteral("Peach"), TAnimalTableModel::Hets), QStringLiteral("het Amel (claimed)"));
        QCOMPARE(Cell(QStringLiteral("Bolt"), TAnimalTableModel::Hets), QStringLiteral("het Hypo (claimed)"));
        // Peach is certain to carry Amel and Bolt has no claim to it, so half of their young
        // inherit it: 50.00%. Hypo was entered as certain for an animal with known parents, so it
        // reads without a percentage and without "claimed".
        QCOMPARE(Cell(QStringLiteral("Pip2"), TAnimalTableModel::Hets), QStringLiteral("50.00% het Amel, het Hypo"));
        QVERIFY(!Cell(QStringLiteral("Pip2"), TAnimalTableModel::Hets).contains(QStringLiteral("claimed")));

        window_->SelectAnimal(IdOf(window_.get(), "Peach"));
        const QString card = In<QTextBrowser>(window_.get(), QStringLiteral("card"))->toPlainText();
        QVERIFY2(card.contains(QStringLiteral("female, normal, het Amel (claimed), active")), qPrintable(card));
        // The claim counts as a full 100.00% in the reckoning, and the card still says that it is
        // a claim.
        QVERIFY2(card.contains(QStringLiteral("now 100.00% (claimed)")), qPrintable(card));
        window_->SelectAnimal(IdOf(window_.get(), "Pip2"));
        const QString pip = In<QTextBrowser>(window_.get(), QStringLiteral("card"))->toPlainText();
        // Both of her parents' hets are claims, yet the word must not spill over to the daughter's
        // card.
        QVERIFY2(!pip.contains(QStringLiteral("claimed")), qPrintable(pip));
    }
};

// The class is declared in a source file, so the moc output is included below it to supply the
// meta-object that Qt Test uses to find the slots.
QTEST_MAIN(TestCollectionFit)
#include "tst_collection_fit.moc"
