#include "qt/schedule_dialog.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "qt/alt_key_guard.h"
#include "qt/help_key.h"
#include "qt/named_widget.h"
#include "qt/qt_text.h"

namespace ostrel {

namespace {

template <class W>
W* NamedControl(W* widget, const char* name) {
  return Named(widget, name, ScheduleHelpContext(name));
}

// A label that shows what it is given as it is: a job named "<b>" or "&x"
// is not markup or a mnemonic.
QLabel* ValueLabel(const char* name) {
  auto* label = NamedControl(new QLabel, name);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

TScheduleDialog::TScheduleDialog(ScheduleRules& rules, QWidget* parent)
    : QDialog(parent), rules_(rules) {
  Named(this, "TScheduleDialog", kScheduleDialogHelp);
  setWindowTitle(QStringLiteral("Schedule"));
  Build();
  Wire();
  GuardAltLetters();
  InstallHelpKey(this, [this](int context) { rules_.HelpKey(context); });
  rules_.Attach(*this);
  rules_.Dispatch(ScheduleControl::None, ScheduleEvent::Show);
}

void TScheduleDialog::Build() {
  auto* top = new QVBoxLayout(this);

  // What is scheduled.
  auto* what = new QFormLayout;
  QLabel* jobs = ValueLabel("LabelJobs");
  jobs->setWordWrap(true);
  what->addRow(QStringLiteral("Jobs:"), jobs);
  QLabel* ftpId = ValueLabel("LabelFtpId");
  what->addRow(QStringLiteral("FTP ID:"), ftpId);
  QLabel* userId = ValueLabel("LabelUserId");
  what->addRow(QStringLiteral("User ID:"), userId);
  top->addLayout(what);

  // When: a pattern and its value, or an expression of one's own.
  auto* when = new QGroupBox(QStringLiteral("When"));
  auto* whenLayout = new QVBoxLayout(when);
  QStringList captions;
  for (int i = 0; i < kSchedulePatternCount; ++i)
    captions << ToQ(SchedulePatternCaption(static_cast<SchedulePattern>(i)));
  auto* patterns = NamedControl(new RadioGroupWidget(captions), "RadioGroupPattern");
  // One pattern a line: the captions are long and read down the group.
  if (auto* row = qobject_cast<QBoxLayout*>(patterns->layout())) {
    row->setDirection(QBoxLayout::TopToBottom);
    row->setSpacing(2);
  }
  whenLayout->addWidget(patterns);
  auto* fields = new QFormLayout;
  auto* valueCaption = Named(new QLabel, "LabelPatternValue");
  auto* value = NamedControl(new QLineEdit, "EditPatternValue");
  value->setMaximumWidth(120);
  valueCaption->setBuddy(value);
  // The caption changes with the pattern; the fields stay where they are.
  int widest = 0;
  for (int i = 0; i < kSchedulePatternCount; ++i) {
    QString caption = ToQ(SchedulePatternValueCaption(static_cast<SchedulePattern>(i)));
    widest = std::max(widest, valueCaption->fontMetrics().horizontalAdvance(caption.remove('&')));
  }
  valueCaption->setMinimumWidth(widest + 4);
  fields->addRow(valueCaption, value);
  auto* calendarCaption = new QLabel(QStringLiteral("&Calendar:"));
  auto* calendar = NamedControl(new QLineEdit, "EditCalendar");
  calendarCaption->setBuddy(calendar);
  fields->addRow(calendarCaption, calendar);
  whenLayout->addLayout(fields);
  QLabel* next = ValueLabel("LabelNextRuns");
  next->setWordWrap(true);
  // Room for the three runs, so the dialog does not jump as they come and go.
  next->setMinimumHeight(4 * next->fontMetrics().lineSpacing());
  next->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  whenLayout->addWidget(next);
  top->addWidget(when);

  // The schedules there are.
  auto* listCaption = new QLabel(QStringLiteral("&Existing schedules:"));
  top->addWidget(listCaption);
  auto* listRow = new QHBoxLayout;
  auto* list = NamedControl(new QListView, "ListBoxSchedules");
  list->setMinimumHeight(90);
  listCaption->setBuddy(list);
  listRow->addWidget(list, 1);
  auto* remove = NamedControl(new QPushButton(QStringLiteral("&Remove")), "BitBtnRemove");
  remove->setAutoDefault(false);
  auto* removeColumn = new QVBoxLayout;
  removeColumn->addWidget(remove);
  removeColumn->addStretch(1);
  listRow->addLayout(removeColumn);
  top->addLayout(listRow);

  auto* resultCaption = new QLabel(QStringLiteral("Res&ult:"));
  top->addWidget(resultCaption);
  auto* result = NamedControl(new QPlainTextEdit, "MemoResult");
  result->setReadOnly(true);
  result->setMinimumHeight(6 * result->fontMetrics().lineSpacing());
  resultCaption->setBuddy(result);
  top->addWidget(result);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* schedule = NamedControl(new QPushButton(QStringLiteral("&Schedule")), "BitBtnSchedule");
  schedule->setDefault(true);
  auto* close = NamedControl(new QPushButton(QStringLiteral("Close")), "CloseBtn");
  close->setAutoDefault(false);
  auto* help = NamedControl(new QPushButton(QStringLiteral("&Help")), "HelpBtn");
  help->setAutoDefault(false);
  for (QPushButton* b : {schedule, close, help}) buttons->addWidget(b);
  top->addLayout(buttons);

  // Down the dialog as a person reads it. The patterns are one stop (the
  // checked one); the others in the chain take no Tab.
  std::vector<QWidget*> order;
  for (int i = 0; i < patterns->Count(); ++i) order.push_back(patterns->Button(i));
  for (QWidget* w : std::initializer_list<QWidget*>{value, calendar, list, remove, result, schedule,
                                                    close, help})
    order.push_back(w);
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  labelJobs_ = std::make_unique<QtLabel>(jobs);
  labelFtpId_ = std::make_unique<QtLabel>(ftpId);
  labelUserId_ = std::make_unique<QtLabel>(userId);
  labelPatternValue_ = std::make_unique<QtLabel>(valueCaption);
  labelNextRuns_ = std::make_unique<QtLabel>(next);
  radioGroupPattern_ = std::make_unique<QtRadioGroup>(patterns);
  editPatternValue_ = std::make_unique<QtEditField>(value);
  editCalendar_ = std::make_unique<QtEditField>(calendar);
  listBoxSchedules_ = std::make_unique<QtListBox>(list);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  bitBtnRemove_ = std::make_unique<QtButton>(remove);
  bitBtnSchedule_ = std::make_unique<QtButton>(schedule);
  closeBtn_ = std::make_unique<QtButton>(close);
  helpBtn_ = std::make_unique<QtButton>(help);
  memoResult_ = std::make_unique<QuietMemo>(result);
  // The list and the result take what room there is; they start small so
  // that the whole dialog fits a small screen.
  resize(640, minimumSizeHint().height());
}

void TScheduleDialog::Send(QObject* sender, ScheduleEvent event) {
  rules_.Dispatch(ScheduleControlNamed(FromQ(sender->objectName())), event);
}

void TScheduleDialog::Wire() {
  RadioGroupWidget* patterns = radioGroupPattern_->widget();
  connect(patterns, &RadioGroupWidget::clicked, this,
          [this, patterns] { Send(patterns, ScheduleEvent::Click); });
  for (QLineEdit* field : {editPatternValue_->widget(), editCalendar_->widget()})
    connect(field, &QLineEdit::textEdited, this,
            [this, field] { Send(field, ScheduleEvent::Change); });
  QListView* list = listBoxSchedules_->widget();
  // Only the person's choice: the rules fill and select the list themselves.
  connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, list] {
    if (!listBoxSchedules_->ProgramChanging()) Send(list, ScheduleEvent::Select);
  });
  for (QtButton* button :
       {bitBtnRemove_.get(), bitBtnSchedule_.get(), closeBtn_.get(), helpBtn_.get()}) {
    QPushButton* b = button->widget();
    connect(b, &QPushButton::clicked, this, [this, b] { Send(b, ScheduleEvent::Click); });
  }
}

void ShowScheduleDialog(ScheduleRules& rules, QWidget* parent) {
  TScheduleDialog dialog(rules, parent);
  dialog.exec();
}

}  // namespace ostrel
