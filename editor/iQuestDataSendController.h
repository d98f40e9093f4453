#pragma once

#include "platform/scene/BackgroundTask.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/List.h"
#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/assets/Sprite.h"

#include <memory>
#include <string>

namespace zq {
template <class T> class TypeInfo;
struct HttpRequest;
struct HttpResponse;
class HttpRequestHandle;
} // namespace zq

// Carries editor mode's results to the quest's website: on enable it makes the Basic credentials
// and a snapshot of the map controller's target points as upload records; it uploads the single
// picture loadImg (debug key F3) and, one request each, the records' pictures, to the website's
// media endpoint. Sits beside the MapController.
class iQuestDataSendController : public zq::Component
{
public:
    // One target point as it was when the record was made.
    struct iQuestData
    {
        std::string targetName;
        std::string gpsData;
        std::shared_ptr<const zq::Sprite> targetImage;

        bool operator==(const iQuestData&) const = default;
        static void describe(zq::TypeInfo<iQuestData>& t);
    };

    zq::List<iQuestData> iQdatas;
    zq::Ref<zq::GameObject> connect;
    std::string ck_key;
    std::string cs_key;
    std::shared_ptr<const zq::Sprite> loadImg;

    void onEnable() override;
    void update() override;

    zq::Routine load();
    zq::Routine UploadMultipleFImages();
    void SendDataToWP();

    // The media file name a record's picture is sent under: letters and digits of any script,
    // '-' and '_' kept, anything else '-', ".png" added; "target-N" (N from 1, the record's place)
    // when nothing is left.
    static std::string uploadFileName(const std::string& targetName, int number);

    const std::string& credentials() const { return autData; }

    static void describe(zq::TypeInfo<iQuestDataSendController>& t);

private:
    void Init();
    // The request to the media endpoint; false, logged, when the website's address may not carry
    // credentials.
    bool mediaRequest(zq::HttpRequest& r);
    // Puts the Basic credentials on the request. Where the host asks the organiser for missing
    // ones (a page), waits for the answer first; have is false, and the upload logged as refused,
    // when the organiser cancelled.
    zq::Routine withCredentials(zq::HttpRequest& r, bool& have);
    void report(const zq::HttpRequestHandle& h);
    // The picture's PNG bytes, encoded on a thread of its own while the routine waits.
    zq::BackgroundTask<std::vector<std::uint8_t>> encodedInBackground(std::shared_ptr<const zq::Texture> picture);

    std::string autData;
};
