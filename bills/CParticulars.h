#pragma once

// The material details pop-up: a small caption-less window of the main window that lists the
// auxiliary materials of one budget item in a grid of its own: a title row "材料明细", a header
// row and up to ten material lines. It is created hidden and is never activated, so the table
// under the pointer keeps the keyboard. The table's hover tip fills it, places it beside the
// hovered cell and shows or hides it; a click anywhere on its grid opens the shop's front page
// on the web service (DataHost).

#include <QList>
#include <QPoint>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/Records.h"
#include "table/IHoverTip.h"

class CGrid1;

// The shop's front page on a data host ("127.0.0.1:8080" gives "http://127.0.0.1:8080/"); none
// when the host is empty or does not make a plain http address (a path, a user or blanks in it).
std::optional<QUrl> ShopFrontPageUrl(const QString& dataHost);

class CParticulars : public QWidget, public IHoverTip {
    Q_OBJECT

public:
    static constexpr int kCols = 5;
    static constexpr int kRows = 12;
    static constexpr int kFirstLineRow = kHoverTipFirstLine;
    static constexpr int kMaxLines = kHoverTipMaxLines;
    static constexpr int kWidth = 400;

    explicit CParticulars(QWidget* owner = nullptr);
    ~CParticulars() override;

    CGrid1* Grid() override { return m_grid; }
    // The table's hover tip: its grid filled by the table, placed at a screen rectangle.
    void ShowAt(const QRect& screenRect) override;
    void Hide() override { hide(); }

    // Skins the window and lays out its grid; sizes the window to 400 x 400 without moving,
    // showing or activating it. The constructor runs it.
    bool OnInitDialog();
    // The grid's Click: opens the shop's front page through m_openUrl. Without a usable DataHost
    // nothing opens and the user is told that the network is unavailable.
    void OnGridClick();

    // ---- for the table's hover tip ----
    // Writes the lines from row 2 on, at most ten: name, brand, model, price with its unit.
    void FillMaterialLines(const QList<MaterialLine>& materials);
    // Puts the window's top-left corner at a screen point, 400 wide and 25 x count + 56 high (the
    // grid the same), and shows it without activating it.
    void ShowBeside(const QPoint& screenTopLeft, int materialCount);
    // FillMaterialLines, then ShowBeside with the number of materials.
    void ShowMaterials(const QList<MaterialLine>& materials, const QPoint& screenTopLeft);
    void HidePopup() { hide(); }

    // Opens a URL in the user's browser; the default is QDesktopServices::openUrl.
    std::function<bool(const QUrl&)> m_openUrl;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CGrid1* m_grid = nullptr;
};
