# The dictionary builder's tests: the word-list library in process, the program through QProcess.
kodrevina_add_test(test_builder SOURCES test_builder.cpp LIBS kodrevina_wordlist kodrevina_dictionary kodrevina_location kodrevina_messages)
target_compile_definitions(test_builder PRIVATE KODREVINA_BUILDER_PATH="$<TARGET_FILE:kodrevina-builder>")
target_link_libraries(test_builder PRIVATE kodrevina_version)
add_dependencies(test_builder kodrevina-builder)
