# The Debian package, built by CPack (`cmake --build DIR --target package`):
# basketnavigator_<version>_<arch>.deb. Configure with -DCMAKE_INSTALL_PREFIX=/usr
# (./package does): the package installs under the prefix the program was built
# for, so that the paths it names (the sample store) are where the files are.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillonworks")
set(CPACK_PACKAGE_CONTACT "Basketnavigator maintainers <maintainers@users.noreply.c-seed-96f9a9e2.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shopping lists sorted by the aisles of your store")
set(CPACK_PACKAGE_DESCRIPTION [=[
Basketnavigator keeps, for each store you shop at, a list of the items it
sells and the aisle each one is in. You type your shopping list; it looks
every item up, lets you settle the ones it does not know, and lists your
shopping sorted by aisle, on the screen or on the printer.

It is a full-screen program for a terminal of at least 80 x 25 characters,
with framed windows in colour and menus of single keys. Each store's list is
a small text file in the folder the program runs in; a sample store comes
with the package.

The command basketlist works on the same files from the shell: it sorts a
shopping list kept as plain text or a notes application's check list by a
store's aisles (as text, Markdown check lists, a check list page for a
phone's browser, CSV or JSON), compares two stores, checks and rewrites a
hand-edited store file, turns stores into CSV for a spreadsheet and back,
and edits a store's items.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the program links, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Printing a listing is done with lp (see the manual).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)

include(CPack)
