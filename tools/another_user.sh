# Sourced by the scripts that run kavo as a user who may not write its program folder.
# another_user: as root, sets the array as_user to the command that runs what follows it as
# `nobody` (setpriv, else runuser) and returns 0, or returns 1 when neither can switch; as any other
# user, leaves as_user empty (the caller makes the tree read-only instead) and returns 0.
another_user() {
  as_user=()
  [ "$(id -u)" = 0 ] || return 0
  local group
  group=$(id -gn nobody 2>/dev/null || echo nogroup)
  if command -v setpriv >/dev/null && setpriv --reuid=nobody --regid="$group" --clear-groups true 2>/dev/null; then
    as_user=(setpriv --reuid=nobody --regid="$group" --clear-groups)
  elif command -v runuser >/dev/null && runuser -u nobody -- true 2>/dev/null; then
    as_user=(runuser -u nobody --)
  else
    return 1
  fi
}
