#include "step/CTarvelloStepDlg.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QVBoxLayout>

#include "platform/ProgressStripChannelClient.h"
#include "skin/Skin.h"
#include "step/StripWindowHints.h"

namespace {
// 368 x 7 dialog units of the strip's layout in the program's dialog font.
constexpr int kDefaultWidth = 644;
constexpr int kDefaultHeight = 13;
constexpr int kStepSize = 10;
}  // namespace

CTarvelloStepDlg::CTarvelloStepDlg(const QString& commandLine, int intervalMs, int tickLimit, QWidget* parent)
    : QDialog(parent), m_intervalMs(intervalMs), m_tickLimit(tickLimit) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    MarkAsStripWindow(this);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    // The partner decides the strip's size, however thin; the bar takes whatever it gets.
    m_progress->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_progress);
    resize(kDefaultWidth, kDefaultHeight);
    OnInitDialog(commandLine);
}

CTarvelloStepDlg::~CTarvelloStepDlg() = default;

void CTarvelloStepDlg::OnInitDialog(const QString& commandLine) {
    m_icon = QIcon(QCoreApplication::applicationDirPath() + "/Pellinvale.png");
    setWindowIcon(m_icon);
    dsSkinWindow(this, SKIN_KIND_DIALOG, QString(), 1);
    SetTimer(kStepTimer, m_intervalMs);

    m_partnerId = ProgressStripChannelClient::ParsePartnerId(commandLine);
    m_channel = new ProgressStripChannelClient(this);
    if (!m_channel->ConnectTo(m_partnerId)) return;
    connect(m_channel, &ProgressStripChannelClient::placeReceived, this,
            [this](const QRect& rect) { setGeometry(rect); });
    connect(m_channel, &ProgressStripChannelClient::closeReceived, this, &QDialog::reject);
    // Standing over nothing helps nobody: a partner that went away ends the strip too.
    connect(m_channel, &ProgressStripChannelClient::partnerGone, this, &QDialog::reject);
    m_channel->AnnounceReady();
}

bool CTarvelloStepDlg::connectedToPartner() const { return m_channel && m_channel->IsConnected(); }

void CTarvelloStepDlg::OnTimer(unsigned id) {
    if (id != kStepTimer) return;
    ++m_ticks;
    if (m_ticks > m_tickLimit) {
        KillTimer(kStepTimer);
        accept();
    }
    StepIt();
}

void CTarvelloStepDlg::StepIt() {
    // Past the end the bar starts over, which makes it a busy indicator rather than a measure.
    const int next = m_progress->value() + kStepSize;
    m_progress->setValue(next > m_progress->maximum() ? m_progress->minimum() : next);
}
