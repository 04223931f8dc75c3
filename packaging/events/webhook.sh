#!/bin/sh
# An event hook for "hostdeck-cli launch --on-event": posts the event to a
# Discord-style webhook as JSON ({"content": "..."}).
#
#   hostdeck-cli launch --foreground --watch \
#     --on-event '/usr/local/share/hostdeck/webhook.sh https://discord.com/api/webhooks/...'
#
# The webhook's address is the first argument, or $WEBHOOK_URL. Only the
# events worth a message are sent: ready, hung, gave-up, stopped, exited.
set -eu
url=${1:-${WEBHOOK_URL:-}}
if [ -z "$url" ]; then
  echo "webhook.sh: no webhook address (the first argument or WEBHOOK_URL)" >&2
  exit 2
fi
case ${HOSTDECK_EVENT:-} in
  ready | hung | gave-up | stopped | exited) ;;
  *) exit 0 ;;
esac
server=ZARN${HOSTDECK_INSTANCE:+ ($HOSTDECK_INSTANCE)}
text="$server: $HOSTDECK_EVENT${HOSTDECK_DETAIL:+ - $HOSTDECK_DETAIL}"
[ -n "${HOSTDECK_EXIT_STATUS:-}" ] && text="$text (exit status $HOSTDECK_EXIT_STATUS)"
# JSON string: backslashes and quotation marks escaped, control characters dropped.
json=$(printf '%s' "$text" | tr -d '\000-\037' | sed 's/\\/\\\\/g; s/"/\\"/g')
exec curl --fail --silent --show-error --max-time 10 \
  -H 'Content-Type: application/json' -d "{\"content\": \"$json\"}" "$url"
