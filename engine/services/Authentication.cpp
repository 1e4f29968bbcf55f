/*
 * Signs a player in over the shared connection and keeps the resulting id and token both in memory
 * and in the preferences. SignInAnonymously answers from the state it holds or starts an attempt,
 * whose callback either stores the new credentials or fails the task. Other services reach that
 * state through SignedInCaller, which also hands them the way to drop it when a token is refused.
 */
#include "engine/services/Authentication.h"

#include <algorithm>

#include "engine/services/AuthenticationException.h"
#include "engine/services/ServiceCall.h"
#include "engine/services/ServicesContext.h"

namespace engine {

namespace {

// Ids go into logs and paths, tokens into a header: both must be plain.
bool isPlainWord(const std::string& text, std::size_t maxLength) {
  // The range runs from '!' to '~', so spaces, control characters and non-ASCII bytes are refused,
  // whether char is signed or not.
  return !text.empty() && text.size() <= maxLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

std::exception_ptr failed(ServicesErrorReason reason, const std::string& message) {
  return std::make_exception_ptr(AuthenticationException(reason, message));
}

}  // namespace

Authentication::Authentication(ServicesContext& context) : context_(context) {}

Task<void> Authentication::SignInAnonymously() {
  if (signedIn_) return Task<void>::fromValue({});
  if (pending_) return *pending_;
  if (!context_.connection) {
    return Task<void>::fromException(
        failed(ServicesErrorReason::NotInitialized, "Initialize the game services before signing in."));
  }
  TaskSource<void> source;
  // Set before the request goes out, so a second call made meanwhile finds this task instead of
  // sending another request.
  pending_ = source.task();
  attempt(source, context_.prefs.GetString(kTokenKey));
  return *pending_;
}

void Authentication::attempt(TaskSource<void> source, std::string token) {
  ServiceRequest request;
  request.method = ServiceRequest::Method::Post;
  request.path = "/v1/auth/anonymous";
  request.token = token;
  context_.connection->send(std::move(request), [this, source, token](ServiceOutcome outcome) mutable {
    if (const auto* failure = std::get_if<ServiceFailure>(&outcome)) {
      // An attempt without a token cannot enter this branch, so there is at most one retry. It
      // reuses the same source and leaves pending_ set, so those waiting see only the final
      // result.
      if (failure->reason == ServicesErrorReason::InvalidToken && !token.empty()) {
        context_.log.warning("Game services: the stored credentials were refused; signing in as a new player.");
        forgetCredentials();
        attempt(source, {});
        return;
      }
      // Cleared before the task completes, so a caller that tries again on failure starts a new
      // attempt.
      pending_.reset();
      source.setException(failed(failure->reason, failure->message));
      return;
    }
    const nlohmann::json& body = std::get<ServiceResponse>(outcome).body;
    std::string playerId;
    // With no token in the answer the one sent is kept; a new player sent none, so the empty text
    // then fails the check below.
    std::string newToken = token;
    if (body.is_object() && body.contains("playerId") && body["playerId"].is_string()) {
      playerId = body["playerId"].get<std::string>();
    }
    if (body.is_object() && body.contains("token") && body["token"].is_string()) {
      newToken = body["token"].get<std::string>();
    }
    if (!isPlainWord(playerId, 128) || !isPlainWord(newToken, 512)) {
      pending_.reset();
      source.setException(
          failed(ServicesErrorReason::InvalidResponse, "The sign-in service sent an answer without valid credentials."));
      return;
    }
    signedIn_ = true;
    playerId_ = playerId;
    token_ = newToken;
    context_.prefs.SetString(kPlayerIdKey, playerId_);
    context_.prefs.SetString(kTokenKey, token_);
    context_.prefs.Save();
    pending_.reset();
    context_.log.info("Game services: signed in as player " + playerId_);
    source.setValue();
  });
}

void Authentication::forgetCredentials() {
  signedIn_ = false;
  playerId_.clear();
  token_.clear();
  context_.prefs.DeleteKey(kPlayerIdKey);
  context_.prefs.DeleteKey(kTokenKey);
}

ServiceCaller SignedInCaller(ServicesContext& context, Authentication& authentication, const char* notSignedIn) {
  // The closure holds a reference, so `authentication` must outlive each call still under way.
  return {context, authentication.IsSignedIn(), authentication.token(),
          [&authentication] { authentication.forgetCredentials(); }, notSignedIn};
}

}  // namespace engine
