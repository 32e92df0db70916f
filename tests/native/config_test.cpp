// The fixed configuration: policy, update address, program scope, windows.
#include <gtest/gtest.h>

#include "config/app_config.h"
#include "platform/access.h"

namespace {

using namespace qs;

// The whole string is compared, so the order of directives and hosts, the spacing and the lack of
// a closing semicolon all count. A host added to the policy must be added here too.
TEST(Config, PolicyHasTheSixDirectivesInOrder) {
    EXPECT_EQ(config::content_security_policy(),
              "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
              "img-src 'self' data: asset: https://asset.localhost; "
              "connect-src 'self' https://api.quillstead.app https://api.anthropic.com https://openrouter.ai "
              "https://api.openai.com https://generativelanguage.googleapis.com http://127.0.0.1:11434; "
              "font-src 'self' data:");
    // This still fails if the policy and the literal above are both changed to let the source in.
    EXPECT_EQ(config::content_security_policy().find("unsafe-eval"), std::string::npos);
}

TEST(Config, ScriptHashesJoinScriptSrc) {
    static const std::string_view hashes[] = {"sha256-AAA=", "sha256-BBB="};
    platform::AssetTable table{{}, hashes};
    auto context = config::make_context(&table);
    auto header = context.policy_header();
    // The searched text runs on into "; style-src", so the hashes must be the last sources of
    // script-src, in table order. The table holds them bare; the header puts each in single
    // quotes.
    EXPECT_NE(header.find("script-src 'self' 'sha256-AAA=' 'sha256-BBB='; style-src"), std::string::npos) << header;
}

TEST(Config, UpdateAddressFillsTargetAndVersion) {
    EXPECT_EQ(config::update_endpoint_template(),
              "https://api.quillstead.app/v1/updates/stable/{{target}}/{{current_version}}");
    EXPECT_EQ(config::update_url("windows", "0.5.65"),
              "https://api.quillstead.app/v1/updates/stable/windows/0.5.65");
}

TEST(Config, TheMainWindow) {
    auto spec = config::main_window();
    EXPECT_EQ(spec.label, "main");
    EXPECT_EQ(spec.title, "Quillstead");
    EXPECT_EQ(spec.route, "index.html");
    EXPECT_EQ(spec.width, 1400.0);
    EXPECT_EQ(spec.height, 900.0);
    EXPECT_TRUE(spec.maximized);
    // A null asset table is accepted here; the test reads only the identity and the development
    // address.
    auto context = config::make_context(nullptr);
    EXPECT_EQ(context.identity.identifier, "com.quillstead.app");
    EXPECT_EQ(context.identity.version, "0.5.65");
    EXPECT_FALSE(context.dev_url.has_value());
}

TEST(Config, ProgramScopeAllowsOnlyTheModelRunner) {
    auto scope = config::program_scope();
    struct Case {
        const char* program;
        std::vector<std::string> args;
        bool allowed;
    };
    // The program name is matched whole, so a full path to the same program is refused. "pull"
    // takes exactly one model name: none or two fail, as do a leading dash, a space or a
    // semicolon, while slash, dot, colon and inner hyphen pass.
    const Case cases[] = {
        {"ollama", {"serve"}, true},
        {"ollama", {"pull", "llama3.1:8b"}, true},
        {"ollama", {"pull", "library/qwen2.5-coder:7b"}, true},
        {"ollama", {"pull"}, false},
        {"ollama", {"pull", "--insecure"}, false},
        {"ollama", {"pull", "a b"}, false},
        {"ollama", {"pull", "x;rm -rf ~"}, false},
        {"ollama", {"pull", "a", "b"}, false},
        {"ollama", {"run", "x"}, false},
        {"ollama", {}, false},
        {"sh", {"-c", "ollama serve"}, false},
        {"/usr/bin/ollama", {"serve"}, false},
    };
    for (const auto& c : cases) {
        // An empty optional means allowed; otherwise it holds the refusal text.
        auto refusal = scope.check(c.program, c.args);
        EXPECT_EQ(!refusal.has_value(), c.allowed) << c.program;
        // rfind from position 0 can only match at the start, which makes this a prefix test.
        if (refusal) EXPECT_EQ(refusal->rfind("program not allowed on the configured shell scope: ", 0), 0u);
    }
}

TEST(Config, LabelGlobs) {
    struct Case {
        const char* pattern;
        const char* label;
        bool match;
    };
    // The pattern covers the whole label and respects case. The star may stand for nothing, so
    // "detached-" matches, but "detached" lacks the hyphen and does not.
    const Case cases[] = {
        {"main", "main", true},         {"main", "main2", false},         {"detached-*", "detached-codex", true},
        {"detached-*", "detached-", true}, {"detached-*", "detached", false}, {"detached-*", "Detached-codex", false},
        {"detached-*", "xdetached-a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::glob_match(c.pattern, c.label), c.match) << c.pattern << c.label;
}

}  // namespace
