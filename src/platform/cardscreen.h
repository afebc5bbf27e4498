#pragma once

#include "platform/appcontext.h"
#include "platform/cardtable.h"
#include "platform/dialogs.h"
#include "platform/mainscreen.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;

namespace tavoredo {

class RecordFile;
class RecordLayout;

// What a card screen is made of: its tables, its record and how it reports archive failures.
struct CardDescription {
    QString objectName; // the window's name
    QString caption;
    std::span<const card::Field> fields; // in tab order
    std::span<const card::Command> commands;
    std::span<const card::FieldButton> buttons;
    std::span<const std::string_view> sections; // panel names, in order
    bool oneSectionAtATime = false;             // otherwise every section is shown
    const RecordLayout* layout = nullptr;
    // How an archive that cannot be opened, read or written is reported.
    MessageKind navigationFailure = MessageKind::Error;
    MessageKind saveFailure = MessageKind::Warning;
    // How First reports it, when not as the other moves.
    std::optional<MessageKind> firstFailure = std::nullopt;
};

// A long-lived card screen: one record of an archive at a time, in controls named after the
// record's fields. The engine builds the command bar, the controls with their captions, frames,
// key rules and Enter chain, the information bar with its hints, and runs New, Save, the four
// moves and Exit; a card adds its layout, its checks and its own commands through the hooks.
//
// Build order: the derived card's constructor calls build() once its own members exist.
class CardScreen : public MainScreen {
    Q_OBJECT
public:
    CardScreen(const AppContext& context, const CardDescription& description,
               QWidget* parent = nullptr);
    ~CardScreen() override;

    const AppContext& context() const;
    const CardDescription& description() const;

    // Controls by name; nullptr when the card has no such control of that kind.
    QWidget* control(QStringView name) const;
    QLineEdit* lineEdit(QStringView name) const;
    QComboBox* comboBox(QStringView name) const;
    QCheckBox* checkBox(QStringView name) const;
    QLabel* hiddenLabel(QStringView name) const;
    QToolButton* button(QStringView name) const; // a command or a field button
    QLabel* lblPosizione() const;
    QLabel* panInfo() const;

    // A control's text (a check box gives "Sì" or "No"); setText on a check box ticks it for
    // "Sì", unticks it for "No" and leaves it for anything else.
    QString text(QStringView name) const;
    void setText(QStringView name, const QString& text);

    // The texts of every field, by name, as the card shows them now (what prints print).
    QHash<QString, QString> cardTexts() const;

    // The card's position in its archive (index + 1); 0 for a card never stored.
    qint64 position() const;

    // Shows a stored record: every field from the image, and its position. The section on
    // screen, the information bar and the focus stay as they are.
    void loadRecord(const QByteArray& image, qint64 position);
    // The record image of what the card shows, written over the image last loaded.
    QByteArray recordImage() const;

    // Empties every control and the position (check boxes unticked).
    void clearCard();

    // Shows one section and hides the others (cards with several sections).
    void showSection(int index);
    int currentSection() const;

    // The engine's commands, also reachable from the cards' own code.
    void newRecord();
    void save();
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();

protected:
    // Creates the controls and the screen; call once from the derived constructor.
    void build();

    // --- hooks ---------------------------------------------------------------------------------
    // Lays out the controls between the command bar and the information bar. The default puts
    // each section's fields on a grid by their row, column and span.
    virtual QWidget* buildForm();
    // A strip under the command bar that stays in view while the form scrolls (section
    // buttons); none by default.
    virtual QWidget* buildHeader();
    // The archive's file name in the program folder, or its full path (a yearly receipt file
    // varies).
    virtual QString archiveFileName() const;
    // A command of role Custom, by its place in the card's commands table (a card names it
    // with card::CommandOf, checked when compiling); a field button of action Custom likewise,
    // by its place in the buttons table (card::ButtonOf).
    virtual void commandClicked(card::CommandId command);
    virtual void fieldButtonClicked(card::ButtonId button);
    // New: the default empties the card and puts the focus on the first field.
    virtual void onNewRecord();
    // Runs before the checks of a save (computing a total). The focus is already moved off the
    // box being typed in, so an amount has its final form.
    virtual void beforeSave() {}
    // The card's own checks; false (after saying why) stops the save.
    virtual bool checkBeforeSave() { return true; }
    // What a check that refuses the save does: warns with message, puts the focus in the
    // control named focus, and gives false.
    bool refuseSave(const QString& message, QStringView focus);
    // After a key in an Amount box: the card empties what it computes from the amounts.
    virtual void amountEdited(QLineEdit* /*box*/) {}
    // After a record was loaded into the controls, or the card cleared.
    virtual void afterLoad() {}
    virtual void afterClear() {}
    // Each real showing of the screen: the default empties the card, shows the first section
    // and puts the focus on the first field.
    virtual void onShown();
    // Where Save moves the focus first (the default: the first field).
    virtual QWidget* saveFocusTarget() const;

    // Parts for a card's own layout.
    QWidget* fieldCell(QStringView name, QWidget* parent) const; // control, buttons, frame room
    QLabel* caption(QStringView name) const;                     // nullptr without a label
    QWidget* sectionPanel(int index) const;
    QWidget* commandBar() const;
    // Makes the pointer over widget empty the information bar.
    void trackBackground(QWidget* widget);
    // Shows hint in the information bar while the pointer is on widget, followed by the keys
    // that press it, if any.
    void setHint(QWidget* widget, const QString& hint);
    // Gives a button of the card's own (a section button, a button in the form) a key, as the
    // commands have theirs: the key clicks it wherever the focus is on the card, even in a box
    // that would take the key for itself, and its hint names the key. A key is given once.
    void bindKey(QAbstractButton* button, QKeyCombination key);

    // Runs action on the card's archive. An archive that cannot be opened, read or written, and
    // an action that runs out of memory on a damaged or huge archive, are reported with the
    // access message as kind and give false.
    bool withArchive(MessageKind kind, const std::function<void(RecordFile&)>& action) const;

    // One box that a record of another archive fills when the card imports from it, and the
    // field of that record it takes.
    template <typename TargetField, typename SourceField> struct FieldCopy {
        TargetField target;
        SourceField source;
    };
    // Writes each copy's source field of record into its box.
    template <typename SourceRecord, typename TargetField, typename SourceField, std::size_t N>
    void copyFields(const SourceRecord& record,
                    const FieldCopy<TargetField, SourceField> (&copies)[N]) {
        for (const auto& [target, source] : copies)
            setText(target.qname(), record.text(source.index()));
    }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The steps of build(), in their order.
    void createStatusLabels();
    void createSectionPanels();
    void createField(const card::Field& f);
    void createFieldButton(const card::FieldButton& b);
    void runFieldButton(card::ButtonId button);
    QToolButton* fieldButtonOf(const QObject* control) const;
    void createCommandBar();
    void arrangeCommandBar();
    QToolButton* createCommandButton(const card::Command& c);
    void bindKeys(QAbstractButton* button, const QList<QKeyCombination>& keys, bool autoRepeat);
    void applyKeyRuleAndEnter(const card::Field& f);
    void chainTabOrder();
    void createFormArea();
    void narrowLongBoxes(bool narrow);
    void fitFormWidth();
    void layOutScreen();
    void addHighlightFrames();

    void runCommand(card::Role role, card::CommandId command);

    // Opens the archive and shows the record whose index pick chooses from the record count;
    // pick returns nothing to leave the card as it is.
    void runMove(const std::function<std::optional<qint64>(qint64)>& pick,
                 bool emptyPositionOnEmptyArchive, MessageKind failure);

    struct Private;
    std::unique_ptr<Private> d;
};

// A field's name as Qt text.
inline QString FieldName(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace tavoredo
