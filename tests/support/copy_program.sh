# copy_program BINARY FOLDER: a copy of the program in a folder of its own
# (no settings file of anyone else beside it), with links to the command
# modules it opens from its own folder.
copy_program() {
    local from
    from=$(cd "$(dirname "$1")" && pwd)
    mkdir -p "$2"
    cp "$1" "$2/huelet"
    ln -sf "$from"/libhuelet[-_]*.so "$2/"
}
