/*
 * Shows a biography as a picture above HTML text. The constructor reads both addresses from the
 * model, queues the text file for loading and asks to be called back once content has loaded;
 * showContent() then lays out the picture and the text field. The text travels through m_text,
 * filled by the item's completed signal, so it has to arrive before showContent() builds the
 * field.
 */
#include "pages/BioPage.h"

#include "controller/Controller.h"
#include "display/AppText.h"
#include "display/Style.h"
#include "model/Model.h"
#include "platform/LoaderItem.h"
#include "platform/TextField.h"
#include "utils/DynamicImage.h"

BioPage::BioPage(Model *model, Controller *controller, const QString &pageName, quint32 index)
    : ScrollablePage(model, controller, pageName, index)
{
    // A null model gives an empty map, so the constructor returns before it first uses the model.
    const QVariantMap biography = model ? model->biography() : QVariantMap();
    const QString textUrl = biography.value(QStringLiteral("biographyTextURL")).toString();
    // A picture without a text shows nothing either.
    if (textUrl.isEmpty())
        return;
    const QString imageUrl = biography.value(QStringLiteral("biographyImageURL")).toString();
    if (!imageUrl.isEmpty())
        m_picture = new DynamicImage(model, imageUrl);

    // Without a local file nothing is queued, and the field is later built from an empty m_text.
    const QString file = model->localURL(textUrl);
    if (!file.isEmpty()) {
        auto *item = new LoaderItem(LoaderItem::Kind::Text, QUrl::fromLocalFile(file), textUrl);
        connect(item, &LoaderItem::completed, this, [this](LoaderItem *loaded) {
            disconnect(loaded, nullptr, this, nullptr);
            m_text = loaded->text();
        });
        model->queueLocalContent(item);
    }
    model->whenContentLoaded(this, [this] { showContent(); });
}

void BioPage::showContent()
{
    const qreal width = currentWidth();
    if (m_picture) {
        // Centred on the screen; a picture wider than the screen is scaled down to its width,
        // keeping its shape, rather than cut at both sides.
        if (m_picture->width() > width) {
            // A picture 640 wide on a page 480 wide gets 0.75 on both axes.
            const qreal scale = width / m_picture->width();
            m_picture->setScaleX(scale);
            m_picture->setScaleY(scale);
        }
        m_picture->setX(width / 2 - m_picture->width() / 2);
        addToList(m_picture);
    }
    const QVariantMap app = model()->app();
    const quint32 color = AppText::color(app, QStringLiteral("subTextColor"));
    // The colour is padded to six hex digits, so 0xff is written as #0000ff and not as #ff.
    const QString sheet = QStringLiteral("a { text-decoration: underline; }\np { color: #%1; }\n")
                              .arg(color, 6, 16, QLatin1Char('0'));
    QVariantMap options {{QStringLiteral("html"), true},
                         {QStringLiteral("width"), width - 20},
                         {QStringLiteral("condenseWhite"), true},
                         {QStringLiteral("color"), color},
                         {QStringLiteral("styleSheet"), sheet}};
    m_textField = Style::field(m_text, Style::FIELD_BODY, &options);
    // The field is 20 narrower than the page, so starting at 10 leaves 10 free on either side.
    m_textField->setX(10);
    // Its links open as every other link of the application does.
    m_textField->setLinksActive(true);
    connect(m_textField, &TextField::linkActivated, this, [this](const QString &address) {
        if (controller())
            controller()->link(address);
    });
    addToList(m_textField);
}
