// The window's size: the view at its zoom, the controls and the panels beside it whole, on its screen.
#include "app/main_window.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QLayout>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "app/picture_view.h"
#include "app/preparation_panel.h"
#include "app/window_geometry.h"

namespace mikropic {

void MainWindow::fitWindowToView() {
    if (isMaximized() || isFullScreen()) {
        return;
    }
    // The bar below the client area and the panels beside it.
    QSize around(0, statusBar()->sizeHint().height());
    int panelHeight = 0;
    if (!m_controls.optionsPanel->isHidden()) {
        around.rwidth() += m_controls.optionsPanel->width();
    }
    if (const QDockWidget* dock = m_controls.preparationDock; !dock->isHidden()) {
        around.rwidth() += std::max(dock->sizeHint().width(), dock->minimumSizeHint().width()) +
                           style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
        // The panel's title and all its rows: the window grows to show them without scrolling where it can.
        panelHeight = dock->sizeHint().height() - dock->widget()->sizeHint().height() +
                      m_controls.preparationPanel->sizeHint().height() + statusBar()->sizeHint().height();
    }
    const QSize viewRoom =
        RoomOnScreen(*this) - around - QSize(m_controls.pictureView->x(), m_controls.pictureView->y());
    QSize wanted = m_controls.wantedClientSize(m_controls.pictureView->wantedSize(viewRoom)) + around;
    wanted.setHeight(std::max(wanted.height(), panelHeight));
    // The bar's hint is read whole. Its layouts keep their sizes from before a new hint until asked anew.
    for (QLayout* barLayout : statusBar()->findChildren<QLayout*>()) {
        barLayout->invalidate();
    }
    wanted.setWidth(std::max(wanted.width(), statusBar()->sizeHint().width()));
    if (wanted != std::exchange(m_fittedWindowSize, wanted)) {
        ResizeOnScreen(*this, wanted);
    }
}

void MainWindow::showPreparationDock(bool shown) {
    m_controls.preparationDock->setVisible(shown);
    fitWindowToView();
}

void MainWindow::showOptionsPanel(bool shown) {
    m_controls.optionsPanel->setVisible(shown);
    fitWindowToView();
}

void MainWindow::showPicture() {
    const bool screenShown = m_controls.screenToggle->isChecked() && !m_screen.isNull();
    // The Mikrosha's screen fills a larger room by whole steps; the picture shows its own pixels at most 1:1.
    m_controls.pictureView->showImage(screenShown ? m_screen : m_picture->image(),
                                      screenShown ? FitEnlargement::WholeSteps : FitEnlargement::None);
    m_controls.updateScrollExtent();
    fitWindowToView();
}

}  // namespace mikropic
