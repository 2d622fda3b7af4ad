#pragma once
// The remote ad setting: fetches "<AdSettingBaseUrl>/ad_setting_json" and keeps in
// m_is_show_ad what its "ob_74pb" member says. Dormant: nothing in the game flow asks
// for it, and nothing reads the flag.
#include "ads/QZAdConfig.h"
#include "engine/RefCounted.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class QZAdSetting : public engine::RefCounted {
public:
    static QZAdSetting* sharedSetting();
    // Destroys the instance, which shuts the HTTP client down (tests).
    static void purgeSharedSetting();
    // Where the base address comes from; read at each request.
    static void setConfigLookup(QZAdConfigLookup lookup);

    void getSettingFromServer();
    void onSettingFileRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    bool m_is_show_ad = true;

private:
    QZAdSetting() = default;
    ~QZAdSetting() override;
};
