import type { Dictionary } from '../../deepMerge';

const notifications: Dictionary = {
  title: "Notifications",
  empty: "No notifications yet",
  markAllRead: "Mark all read",
  mentionedYou: "{who} mentioned you",
  someone: "Someone",
};

export default notifications;
