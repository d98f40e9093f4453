/*
 * Builds a camera, a recogniser and a session that need no hardware and installs each as an engine
 * service.
 */
#include "platform/ar/HeadlessAr.h"

#include "platform/ar/CameraDevice.h"
#include "platform/ar/HeadlessCamera.h"
#include "platform/ar/ScriptedRecogniser.h"

namespace zq {

HeadlessAr installHeadlessAr(Engine& engine, HeadlessArOptions options)
{
    auto backend = std::make_unique<HeadlessCamera>(options.hasTorch);
    // Taken before the move, which leaves the unique_ptr null but does not change the object's
    // address.
    HeadlessCamera& backendRef = *backend;
    auto camera = std::make_shared<CameraDevice>(engine, std::move(backend));
    auto recogniser = std::make_shared<ScriptedRecogniser>();
    engine.installService(camera);
    engine.installService(recogniser);
    auto& session =
        engine.installService(std::make_shared<ArSession>(engine, camera, recogniser, options.session));
    return {*camera, backendRef, *recogniser, session};
}

} // namespace zq
