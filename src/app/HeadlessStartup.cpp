#include "app/HeadlessStartup.h"

#include "controller/Controller.h"
#include "model/Model.h"

HeadlessStartup::HeadlessStartup(const Settings &settings, Controller *controller, QObject *parent)
    : QObject(parent), m_controller(controller)
{
    m_model = std::make_unique<Model>(settings, controller);
}

HeadlessStartup::~HeadlessStartup()
{
    if (m_dataListener)
        m_controller->removeEventListener(m_dataListener);
    if (m_contentListener)
        m_controller->removeEventListener(m_contentListener);
}

void HeadlessStartup::start()
{
    m_dataListener = m_controller->addEventListener(Model::DATA_LOADED, [this](Event &) {
        m_controller->removeEventListener(m_dataListener);
        m_dataListener = 0;
        Q_EMIT dataLoaded();
        m_model->loadContent();
    });
    m_contentListener = m_controller->addEventListener(Model::CONTENT_LOADED, [this](Event &) {
        m_controller->removeEventListener(m_contentListener);
        m_contentListener = 0;
        Q_EMIT contentLoaded();
    });
    m_model->loadData();
}
