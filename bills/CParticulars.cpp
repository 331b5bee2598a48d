#include "bills/CParticulars.h"

#include <QDesktopServices>
#include <algorithm>

#include "core/ServiceHosts.h"
#include "grid/CGrid1.h"
#include "platform/Notice.h"
#include "platform/Numbers.h"
#include "skin/Skin.h"

namespace {

constexpr quint32 kTitleColor = 0xD7D7D7;
constexpr int kTitleHeight = 30;
constexpr int kLineHeight = 25;
// Title row, header row and one pixel of border around the lines.
constexpr int kFrameHeight = 56;

}  // namespace

std::optional<QUrl> ShopFrontPageUrl(const QString& dataHost) {
    const QString host = dataHost.trimmed();
    if (host.isEmpty()) return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setAuthority(host, QUrl::StrictMode);
    url.setPath(QStringLiteral("/"));
    // The host must stand alone: no user, no path, nothing that the parser had to mend.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() ||
        url.authority(QUrl::FullyEncoded) != host)
        return std::nullopt;
    return url;
}

// A tip window: it is never activated on any platform (a tool window still is on some) and is
// placed exactly where the hover tip puts it, beside the hovered cell.
CParticulars::CParticulars(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_grid = new CGrid1(this);
    // The window is sized to its lines: the grid never scrolls and draws no frame of its own.
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_grid, &CGrid1::Click, this, &CParticulars::OnGridClick);
    OnInitDialog();
}

CParticulars::~CParticulars() = default;

bool CParticulars::OnInitDialog() {
    dsSkinWindow(this, SKIN_KIND_DIALOG, QStringLiteral("Particularsdialog"), 1);
    CGrid1& g = *m_grid;
    g.SetCols(kCols);
    g.SetRows(kRows);
    g.SetFixedCols(1);
    g.SetFixedRows(2);
    const int widths[kCols] = {0, 120, 80, 120, 80};
    for (int c = 0; c < kCols; ++c) g.SetColWidth(c, widths[c]);

    g.Range(0, 1, 0, kCols - 1).Merge();
    g.Cell(0, 1).SetBackColor(kTitleColor);
    g.Cell(0, 1).SetText(QStringLiteral("材料明细"));
    g.Cell(0, 1).SetAlignment(GridAlign::kCentreMiddle);
    g.SetRowHeight(0, kTitleHeight);

    const QString headers[kCols] = {QString(), QStringLiteral("材料名称"), QStringLiteral("品牌"),
                                    QStringLiteral("规格"), QStringLiteral("单价")};
    for (int c = 0; c < kCols; ++c) g.Cell(1, c).SetText(headers[c]);
    for (int r = 1; r < kRows; ++r) {
        g.SetRowHeight(r, kLineHeight);
        g.Range(r, 1, r, kCols - 1).SetAlignment(GridAlign::kCentreMiddle);
    }
    // resize() neither moves nor shows nor activates the window.
    resize(kWidth, kWidth);
    m_grid->setGeometry(0, 0, kWidth, kWidth);
    return true;
}

void CParticulars::OnGridClick() {
    const std::optional<QUrl> url = ShopFrontPageUrl(ServiceHost(ServiceEndpoint::DataHost));
    if (!url) {
        ShowNotice(QStringLiteral("网络不可用，请检查网络是否连接!"));
        return;
    }
    // What the browser makes of it is not examined: the pop-up stays as it is.
    if (m_openUrl) m_openUrl(*url);
}

void CParticulars::FillMaterialLines(const QList<MaterialLine>& materials) {
    FillHoverTipLines(*m_grid, materials);
}

void CParticulars::ShowAt(const QRect& screenRect) {
    setGeometry(screenRect);
    m_grid->setGeometry(0, 0, screenRect.width(), screenRect.height());
    show();
}

void CParticulars::ShowBeside(const QPoint& screenTopLeft, int materialCount) {
    const int height = kLineHeight * std::max(materialCount, 0) + kFrameHeight;
    setGeometry(screenTopLeft.x(), screenTopLeft.y(), kWidth, height);
    m_grid->setGeometry(0, 0, kWidth, height);
    show();
}

void CParticulars::ShowMaterials(const QList<MaterialLine>& materials, const QPoint& screenTopLeft) {
    FillMaterialLines(materials);
    ShowBeside(screenTopLeft, static_cast<int>(materials.size()));
}

void CParticulars::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_grid->setGeometry(rect());
}
