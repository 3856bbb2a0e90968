#include "app/variants_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <exception>
#include <utility>

#include "app/window_geometry.h"
#include "converter/variants.h"
#include "core/error.h"
#include "picture/qimage_picture.h"
#include "tape/screen_preview.h"

namespace mikropic {

namespace {

// The screens are drawn one pixel a dot, as the window's Mikrosha view draws its own.
constexpr int kScreenScale = 1;
// Three screens across and two down when they are wider than tall, as the command line's sheet has them.
constexpr int kLongSideCount = 3;
constexpr int kShortSideCount = 2;

}  // namespace

VariantsDialog::VariantsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VariantsDialog"));
    setWindowTitle(QStringLiteral("Варианты"));
    m_content = new QWidget;
    auto* content = m_content;
    m_grid = new QGridLayout(content);
    for (int index = 0; index < kVariantCount; ++index) {
        auto* label = new QLabel(content);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Each label stays just above its screen, however tall the dialog grows.
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        auto* view = new QPushButton(content);
        view->setObjectName(QStringLiteral("VariantView%1").arg(index));
        view->setFlat(true);
        view->setToolTip(QStringLiteral("Взять эти настройки"));
        connect(view, &QPushButton::clicked, this, [this, index] {
            if (static_cast<std::size_t>(index) < m_chosen.size()) {
                emit chosen(m_chosen[static_cast<std::size_t>(index)]);
            }
        });
        m_labels.push_back(label);
        m_views.push_back(view);
    }
    m_failure = new QLabel(this);
    m_failure->setWordWrap(true);
    m_failure->hide();
    auto* scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_failure);
    layout->addWidget(scroll);
    // The dialog's own margins and the scroll area's frame around the screens.
    m_margin = layout->contentsMargins().left() + layout->contentsMargins().right() + 2 * scroll->frameWidth();
}

VariantsDialog::~VariantsDialog() = default;

void VariantsDialog::showVariants(Request request) {
    const quint64 number = ++m_request;
    // Assigning stops and joins the drawing before: a search or a font's matching ends between rows.
    m_drawing = std::jthread([this, number, request = std::move(request)](std::stop_token stop) {
        Drawing drawing = draw(request, stop);
        if (!stop.stop_requested()) {
            QMetaObject::invokeMethod(
                this, [this, number, drawing = std::move(drawing)] { showDrawing(number, drawing); },
                Qt::QueuedConnection);
        }
    });
}

VariantsDialog::Drawing VariantsDialog::draw(const Request& request, std::stop_token stop) {
    Drawing drawing;
    try {
        ConvertSettings anyAddress = request.settings;
        // Any address stands in for a typed one that is not valid: the screen does not depend on it.
        anyAddress.options.AddressText.assign(1, '0');
        QImagePicture picture(request.picture);
        const std::vector<Variant> variants = VariantsFor(anyAddress, picture, request.transparency);
        const MikroshaFont* font = request.settings.allGlyphs ? request.font.get() : nullptr;
        for (const VariantConversion& each : ConvertVariants(picture, variants, font, stop, request.transparency)) {
            drawing.screens.push_back(
                ImageFrom(RenderScreenPreview(each.conversion.tapeImage, kScreenScale, font ? &font->glyphs() : nullptr,
                                              each.conversion.grid, Machine(each.chosen.options.Machine))));
            drawing.chosen.push_back(each.chosen);
        }
        for (const Variant& variant : variants) {
            drawing.labels.push_back(QString::fromStdString(VariantLabel(variant)));
        }
    } catch (...) {
        drawing = {};
        drawing.failure = QString::fromStdString(FailureText(std::current_exception()));
    }
    return drawing;
}

void VariantsDialog::showDrawing(quint64 number, const Drawing& drawing) {
    if (number != m_request) {
        return;  // a newer request is being drawn
    }
    m_screens = drawing.screens;
    m_chosen = drawing.chosen;
    m_failure->setText(drawing.failure);
    m_failure->setVisible(!drawing.failure.isEmpty());
    for (std::size_t index = 0; index < m_views.size(); ++index) {
        const bool shown = index < m_screens.size();
        m_labels[index]->setText(shown ? drawing.labels[index] : QString());
        m_views[index]->setIcon(shown ? QIcon(QPixmap::fromImage(m_screens[index])) : QIcon());
        m_views[index]->setIconSize(shown ? m_screens[index].size() : QSize());
        m_labels[index]->setVisible(shown);
        m_views[index]->setVisible(shown);
    }
    if (!m_screens.empty()) {
        fitOnScreen();
    }
    emit drawn();
}

void VariantsDialog::arrange(int across) {
    for (std::size_t index = 0; index < m_views.size(); ++index) {
        const int row = static_cast<int>(index) / across * 2;
        const int column = static_cast<int>(index) % across;
        m_grid->addWidget(m_labels[index], row, column);
        m_grid->addWidget(m_views[index], row + 1, column);
    }
}

void VariantsDialog::fitOnScreen() {
    const QSize room = RoomOnScreen(*this);
    const bool wide = m_screens.front().width() >= m_screens.front().height();
    // Fewer screens across where the screen has no room for them: the dialog then scrolls down, never sideways.
    int across = wide ? kLongSideCount : kShortSideCount;
    const auto wantedFor = [this](int count) {
        arrange(count);
        return sizeHint().expandedTo(m_content->sizeHint() + QSize(m_margin, m_margin));
    };
    QSize wanted = wantedFor(across);
    while (across > 1 && wanted.width() > room.width()) {
        wanted = wantedFor(--across);
    }
    // Taller than the screen, the screens scroll down, and the scroll bar takes its width beside them.
    if (wanted.height() > room.height()) {
        wanted.rwidth() += m_scroll->verticalScrollBar()->sizeHint().width();
    }
    // Sized anew only when what it shows asks for another size; the user may still make it smaller and scroll.
    if (wanted != std::exchange(m_fittedSize, wanted)) {
        ResizeOnScreen(*this, wanted);
    }
}

}  // namespace mikropic
