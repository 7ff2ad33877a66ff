#pragma once
// The drawing surface of the designer: the page's bands stacked from top to bottom with
// their captions, the objects inside them, a grid, and the mouse and keyboard handling
// that selects, moves and resizes.
#include "platform/reports/report_template.h"

#include <QWidget>
#include <vector>

namespace reports {

class ReportDesigner;

class DesignCanvas : public QWidget {
public:
    explicit DesignCanvas(ReportDesigner& designer);

    static constexpr double kPxPerMm = 4.0;
    static constexpr int kLeft = 24;   // room for the band markers on the left
    static constexpr int kCaption = 18;
    static constexpr int kGap = 6;

    void relayout();
    // Geometry in widget pixels (used by tests to click where a user would).
    QRect bandArea(int band) const;
    QRect objectRect(int band, int object) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    enum class Drag { None, Move, Resize, BandHeight };
    double unitPxX() const;
    double unitPxY() const;
    int bandTop(int band) const; // caption top
    double snap(double v) const;

    ReportDesigner& d_;
    Drag drag_ = Drag::None;
    QPoint pressPos_;
    double origHeight_ = 0;             // band height when the drag began
    std::vector<ReportObject> orig_;    // the selected objects when the drag began
    int pressBand_ = -1, pressObject_ = -1;
    bool changed_ = false;
};

} // namespace reports
