import type { Dictionary } from '../../deepMerge';

const notifications: Dictionary = {
  title: "Сповіщення",
  empty: "Сповіщень поки немає",
  markAllRead: "Позначити всі прочитаними",
  mentionedYou: "{who} згадує вас",
  someone: "Хтось",
};

export default notifications;
