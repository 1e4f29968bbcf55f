#pragma once
// Anonymous sign-in to the game services.
//
// The first sign-in of an install creates a player; its id and bearer token
// are kept in the preferences store, so later sign-ins (also after a
// restart) come back as the same player. If the service no longer knows the
// stored token, a new player is made in its place. The token is never logged.

#include <optional>
#include <string>

#include "engine/core/Task.h"

namespace engine {

struct ServiceCaller;
struct ServicesContext;

class Authentication {
 public:
  explicit Authentication(ServicesContext& context);

  // Completes once signed in; at once when already signed in; a second call
  // while one is running gets the same task. Fails with
  // AuthenticationException (NotInitialized before Services::Initialize,
  // NetworkError/Timeout without an answer, or the service's reason).
  Task<void> SignInAnonymously();
  bool IsSignedIn() const { return signedIn_; }
  // The signed-in player's id; empty when not signed in.
  const std::string& PlayerId() const { return playerId_; }

  // The preference keys holding the credentials.
  static constexpr const char* kPlayerIdKey = "services.playerId";
  static constexpr const char* kTokenKey = "services.token";

 private:
  friend ServiceCaller SignedInCaller(ServicesContext& context, Authentication& authentication,
                                      const char* notSignedIn);

  void attempt(TaskSource<void> source, std::string token);
  // The stored token was refused by the service: back to signed out.
  void forgetCredentials();
  const std::string& token() const { return token_; }

  ServicesContext& context_;
  bool signedIn_ = false;
  std::string playerId_;
  std::string token_;
  std::optional<Task<void>> pending_;
};

}  // namespace engine
