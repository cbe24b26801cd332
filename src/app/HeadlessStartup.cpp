/*
 * Drives the model through two loads in sequence, starting the content load when the controller
 * reports that the data is there.
 */
#include "app/HeadlessStartup.h"

#include "controller/Controller.h"
#include "model/Model.h"

HeadlessStartup::HeadlessStartup(const Settings &settings, Controller *controller, QObject *parent)
    : QObject(parent), m_controller(controller)
{
    m_model = std::make_unique<Model>(settings, controller);
}

HeadlessStartup::~HeadlessStartup() = default;

void HeadlessStartup::start()
{
    // Both listeners are registered before loadData(), so events sent during that call reach them.
    m_controller->listenOnce(Model::DATA_LOADED, this, [this](Event &) {
        Q_EMIT dataLoaded();
        m_model->loadContent();
    });
    m_controller->listenOnce(Model::CONTENT_LOADED, this,
                             [this](Event &) { Q_EMIT contentLoaded(); });
    m_model->loadData();
}
