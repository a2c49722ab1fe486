# The dictionary builder's tests: the word-list library in process, the program through QProcess.
kodrevina_add_test(test_builder SOURCES test_builder.cpp LIBS kodrevina_wordlist kodrevina_dictionary kodrevina_location kodrevina_messages)
target_compile_definitions(test_builder PRIVATE KODREVINA_BUILDER_PATH="$<TARGET_FILE:kodrevina-builder>")
target_link_libraries(test_builder PRIVATE kodrevina_version)
add_dependencies(test_builder kodrevina-builder)

# The word-list parser's fuzz target (fuzz/fuzz_wordlist.cpp) as a program that replays its
# seeds through the same checks, so that the normal build runs them.
file(GLOB kodrevina_wordlist_seeds CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/wordlist-seeds/*)
add_executable(test_wordlist_seeds ${PROJECT_SOURCE_DIR}/fuzz/fuzz_wordlist.cpp)
target_compile_definitions(test_wordlist_seeds PRIVATE KODREVINA_WORDLIST_REPLAY)
target_link_libraries(test_wordlist_seeds PRIVATE kodrevina_wordlist kodrevina_warnings)
add_test(NAME test_wordlist_seeds COMMAND test_wordlist_seeds ${kodrevina_wordlist_seeds})
